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

/// One use of every fill's and stroke's path data and every group's clip,
/// drawn or not; returns how many elements the ops can make at most.
std::size_t count_uses(const std::vector<SceneOp>& ops, SvgPathTable& paths) {
  std::size_t elements = 0;
  for (const SceneOp& op : ops) {
    if (op.kind == SceneOp::Kind::Group) {
      if (op.clip) paths.count_use(*op.clip);
      elements += 2 + count_uses(op.ops, paths);
    } else {
      paths.count_use(op.subs);
      ++elements;
    }
  }
  return elements;
}

/// The elements the ops draw, with their definitions made in the order the
/// text needs them: a shape's path before its paint, a group's clip after
/// its contents. Invisible ops, empty fills and empty groups draw nothing.
void plan_elements(const std::vector<SceneOp>& ops, SvgPathTable& paths, SvgDefs& defs, std::vector<SvgElement>& out) {
  for (const SceneOp& op : ops) {
    if (op.opacity && *op.opacity <= 0) continue;
    if (op.kind == SceneOp::Kind::Group) {
      const std::size_t open = out.size();
      out.push_back({SvgElement::Kind::Open, &op});
      plan_elements(op.ops, paths, defs, out);
      if (out.size() == open + 1) {
        out.pop_back();
        continue;
      }
      if (op.clip) out[open].def = defs.clip(paths.index(*op.clip));
      out.push_back({SvgElement::Kind::Close, &op});
      continue;
    }
    const std::uint32_t path = paths.index(op.subs);
    if (op.kind == SceneOp::Kind::Fill && paths.text(path).empty()) continue;
    defs.use_path(path);
    out.push_back({SvgElement::Kind::Shape, &op, path, defs.paint(op.paint)});
  }
}

void append_common_attributes(std::string& out, const SceneOp& op) {
  if (op.opacity && *op.opacity < 0.995) {
    out += " opacity=\"";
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
  append_common_attributes(out, op);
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

void write_shape(std::string& out, const SvgElement& e, const SvgDefs& defs) {
  const SceneOp& op = *e.op;
  defs.append_shape(out, e.path);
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
  append_common_attributes(out, op);
  out += "/>";
}

void write_element(std::string& out, const SvgElement& e, const SvgDefs& defs) {
  switch (e.kind) {
    case SvgElement::Kind::Open: write_open(out, e, defs); break;
    case SvgElement::Kind::Shape: write_shape(out, e, defs); break;
    case SvgElement::Kind::Close: out += "</g>"; break;
  }
}

/// About the length of the body's text: a little over for most drawings.
std::size_t body_size(const std::vector<SvgElement>& elements, const SvgDefs& defs) {
  std::size_t size = 0;
  for (const SvgElement& e : elements) {
    const SceneOp& op = *e.op;
    const std::size_t common = (op.opacity ? 16 : 0) + (op.blend ? 32 : 0);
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
  std::vector<SvgElement> elements;
  elements.reserve(count_uses(scene.ops, paths));
  plan_elements(scene.ops, paths, defs, elements);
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
    write_element(out, e, defs);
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
