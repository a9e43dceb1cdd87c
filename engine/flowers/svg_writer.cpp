#include "flowers/svg_writer.hpp"

#include <cstdint>
#include <vector>

#include "flowers/js_number.hpp"
#include "flowers/svg_defs.hpp"
#include "flowers/svg_output.hpp"
#include "flowers/svg_paths.hpp"

namespace quillora::flora {

namespace {

/// One element of the body in writing order; a group opens and closes around its contents.
struct SvgElement {
  enum class Kind : std::uint8_t { Open, Shape, Close };
  Kind kind;
  const SceneOp* op;
  /// Shape: its path data.
  std::uint32_t path = SvgDefs::kNone;
  /// Shape: its gradient; open: its clip path.
  std::uint32_t def = SvgDefs::kNone;
};

/// The paths of the ops in scene order (a group's clip before its
/// contents), drawn or not, each one use of its text.
void collect_paths(const std::vector<SceneOp>& ops, SvgPathTable& paths, std::vector<std::uint32_t>& out) {
  for (const SceneOp& op : ops) {
    if (op.kind == SceneOp::Kind::Group) {
      if (op.clip) out.push_back(paths.add_use(*op.clip));
      collect_paths(op.ops, paths, out);
    } else {
      out.push_back(paths.add_use(op.subs));
    }
  }
}

/// How many paths collect_paths lists for the op.
std::size_t paths_in(const SceneOp& op) {
  if (op.kind != SceneOp::Kind::Group) return 1;
  std::size_t n = op.clip ? 1 : 0;
  for (const SceneOp& inner : op.ops) n += paths_in(inner);
  return n;
}

/// Turns ops into elements, reading their paths from the list collect_paths made.
class ElementPlanner {
 public:
  ElementPlanner(const std::vector<std::uint32_t>& paths, const SvgPathTable& table, SvgDefs& defs)
      : paths_(paths), table_(table), defs_(defs) {}

  /// The elements the ops draw, with their definitions made in the order
  /// the text needs them: a shape's path before its paint, a group's clip
  /// after its contents. Invisible ops, empty fills and empty groups draw nothing.
  void plan(const std::vector<SceneOp>& ops, std::vector<SvgElement>& out) {
    for (const SceneOp& op : ops) {
      if (op.opacity && *op.opacity <= 0) {
        next_ += paths_in(op);
        continue;
      }
      if (op.kind == SceneOp::Kind::Group) {
        plan_group(op, out);
        continue;
      }
      const std::uint32_t path = paths_[next_++];
      if (op.kind == SceneOp::Kind::Fill && table_.text(path).empty()) continue;
      defs_.use_path(path);
      out.push_back({SvgElement::Kind::Shape, &op, path, defs_.paint(op.paint)});
    }
  }

 private:
  void plan_group(const SceneOp& group, std::vector<SvgElement>& out) {
    const std::uint32_t clip = group.clip ? paths_[next_++] : SvgDefs::kNone;
    const std::size_t open = out.size();
    out.push_back({SvgElement::Kind::Open, &group});
    plan(group.ops, out);
    if (out.size() == open + 1) {
      out.pop_back();
      return;
    }
    if (clip != SvgDefs::kNone) out[open].def = defs_.clip(clip);
    out.push_back({SvgElement::Kind::Close, &group});
  }

  const std::vector<std::uint32_t>& paths_;
  const SvgPathTable& table_;
  SvgDefs& defs_;
  std::size_t next_ = 0;
};

/// The opacity and blend of an element. A group fades as a whole
/// ("opacity"). A shape has one paint, so fading the paint ("fill-opacity"
/// or "stroke-opacity") draws the same picture; WebKit then draws the shape
/// straight onto the image instead of through a layer of its own, which
/// made a garden of thousands of faded shapes take seconds to draw.
void append_common_attributes(std::string& out, const SceneOp& op, std::string_view opacity_name) {
  if (op.opacity && *op.opacity < 0.995) {
    out += ' ';
    out += opacity_name;
    out += "=\"";
    append_round_to_text(out, *op.opacity, 2);
    out += '"';
  }
  if (op.blend) {
    out += " style=\"mix-blend-mode:";
    append_attribute(out, *op.blend);
    out += '"';
  }
}

void write_open(std::string& out, const SvgElement& e, const SvgDefs& defs) {
  const SceneOp& op = *e.op;
  out += "<g";
  append_common_attributes(out, op, "opacity");
  if (e.def != SvgDefs::kNone) {
    out += " clip-path=\"url(#";
    defs.append_id(out, e.def);
    out += ")\"";
  }
  if (op.matrix) {
    out += " transform=\"matrix(";
    for (std::size_t i = 0; i < 6; ++i) {
      if (i) out += ' ';
      append_round_to_text(out, (*op.matrix)[i], 4);
    }
    out += ")\"";
  }
  out += '>';
}

void write_shape(SvgOutput& output, const SvgElement& e, const SvgDefs& defs) {
  const SceneOp& op = *e.op;
  defs.write_shape(output, e.path);
  std::string& out = output.text();
  if (op.kind == SceneOp::Kind::Fill) {
    out += " fill=\"";
    defs.append_paint(out, op.paint, e.def);
    out += '"';
  } else {
    out += " fill=\"none\" stroke=\"";
    defs.append_paint(out, op.paint, e.def);
    out += "\" stroke-width=\"";
    append_round_to_text(out, op.width, 2);
    out += '"';
    if (op.cap && *op.cap != "round") {
      out += " stroke-linecap=\"";
      append_attribute(out, *op.cap);
      out += '"';
    }
  }
  append_common_attributes(out, op, op.kind == SceneOp::Kind::Fill ? "fill-opacity" : "stroke-opacity");
  out += "/>";
}

void write_element(SvgOutput& out, const SvgElement& e, const SvgDefs& defs) {
  switch (e.kind) {
    case SvgElement::Kind::Open: write_open(out.text(), e, defs); break;
    case SvgElement::Kind::Shape: write_shape(out, e, defs); break;
    case SvgElement::Kind::Close: out.text() += "</g>"; break;
  }
}

/// About the length of the body's text: a little over for most drawings.
std::size_t body_size(const std::vector<SvgElement>& elements, const SvgDefs& defs) {
  std::size_t size = 0;
  for (const SvgElement& e : elements) {
    const SceneOp& op = *e.op;
    const std::size_t common = (op.opacity ? 23 : 0) + (op.blend ? 32 : 0);
    switch (e.kind) {
      case SvgElement::Kind::Open: size += 4 + common + (e.def != SvgDefs::kNone ? 32 : 0) + (op.matrix ? 72 : 0); break;
      case SvgElement::Kind::Shape:
        size += defs.shape_size(e.path) + defs.paint_size(op.paint) + common +
                (op.kind == SceneOp::Kind::Fill ? 12 : 44);
        break;
      case SvgElement::Kind::Close: size += 4; break;
    }
  }
  return size;
}

std::string write_svg(const FloraScene& scene, const SvgOptions& options, SvgOutput::Form form) {
  SvgPathTable paths(options.tolerance);
  SvgDefs defs(options.id_prefix, paths);
  const std::uint32_t background = scene.background ? defs.paint(*scene.background) : SvgDefs::kNone;
  std::vector<std::uint32_t> scene_paths;
  collect_paths(scene.ops, paths, scene_paths);
  std::vector<SvgElement> elements;
  elements.reserve(scene_paths.size() + scene_paths.size() / 4);
  ElementPlanner(scene_paths, paths, defs).plan(scene.ops, elements);
  const std::size_t title = options.title ? options.title->size() + 15 : 0;
  SvgOutput output(form, 256 + title + defs.expected_size() + body_size(elements, defs));

  std::string& out = output.text();
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
  append_js_number_text(out, scene.width);
  out += ' ';
  append_js_number_text(out, scene.height);
  out += "\" width=\"";
  append_js_number_text(out, scene.width);
  out += "\" height=\"";
  append_js_number_text(out, scene.height);
  out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" style=\"isolation:isolate\">";
  if (options.title) {
    out += "<title>";
    for (const char c : *options.title)
      if (c != '<' && c != '&' && c != '>') out += c;
    out += "</title>";
  }
  defs.write(output);
  if (scene.background) {
    out += "<rect width=\"";
    append_js_number_text(out, scene.width);
    out += "\" height=\"";
    append_js_number_text(out, scene.height);
    out += "\" fill=\"";
    defs.append_paint(out, *scene.background, background);
    out += "\"/>";
  }
  for (const SvgElement& e : elements) {
    write_element(output, e, defs);
    output.step();
  }
  out += "</svg>";
  return output.finish();
}

}  // namespace

std::string to_svg(const FloraScene& scene, const SvgOptions& options) {
  return write_svg(scene, options, SvgOutput::Form::Svg);
}

std::string to_svg_data_url(const FloraScene& scene, const SvgOptions& options) {
  return write_svg(scene, options, SvgOutput::Form::DataUrl);
}

}  // namespace quillora::flora
