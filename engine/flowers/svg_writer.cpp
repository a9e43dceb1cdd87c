#include "flowers/svg_writer.hpp"

#include "flowers/js_number.hpp"
#include "flowers/path_data.hpp"

namespace quillora::flora {

namespace {

constexpr std::size_t kShareFrom = 48;  // shorter path data is cheaper written again

std::string number(double x, int decimals) { return round_to_text(x, decimals); }

/// Attribute text: the characters that would end or break the value escaped.
std::string attribute(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

void append_common_attributes(std::string& out, const SceneOp& op) {
  if (op.opacity && *op.opacity < 0.995) {
    out += " opacity=\"";
    out += number(*op.opacity, 2);
    out += '"';
  }
  if (op.blend) {
    out += " style=\"mix-blend-mode:";
    out += attribute(*op.blend);
    out += '"';
  }
}

/// The ops' elements appended to `out`; a group's opening is written once its
/// contents are known not to be empty (its clip is defined after them).
void write_body(const std::vector<SceneOp>& ops, SvgDefs& defs, std::string& out) {
  for (const SceneOp& op : ops) {
    if (op.opacity && *op.opacity <= 0) continue;
    switch (op.kind) {
      case SceneOp::Kind::Group: {
        const std::size_t inner = out.size();
        write_body(op.ops, defs, out);
        if (out.size() == inner) break;
        std::string open = "<g";
        append_common_attributes(open, op);
        if (op.clip) {
          open += " clip-path=\"url(#";
          open += defs.clip(*op.clip);
          open += ")\"";
        }
        if (op.matrix) {
          open += " transform=\"matrix(";
          for (std::size_t i = 0; i < 6; ++i) {
            if (i) open += ' ';
            open += number((*op.matrix)[i], 4);
          }
          open += ")\"";
        }
        open += '>';
        out.insert(inner, open);
        out += "</g>";
        break;
      }
      case SceneOp::Kind::Fill: {
        const std::string& d = defs.d(op.subs);
        if (d.empty()) break;
        defs.append_shape(out, d);
        out += " fill=\"";
        out += defs.paint(op.paint);
        out += '"';
        append_common_attributes(out, op);
        out += "/>";
        break;
      }
      case SceneOp::Kind::Stroke: {
        const std::string& d = defs.d(op.subs);
        defs.append_shape(out, d);
        out += " fill=\"none\" stroke=\"";
        out += defs.paint(op.paint);
        out += "\" stroke-width=\"";
        out += number(op.width, 2);
        out += '"';
        if (op.cap && *op.cap != "round") {
          out += " stroke-linecap=\"";
          out += attribute(*op.cap);
          out += '"';
        }
        append_common_attributes(out, op);
        out += "/>";
        break;
      }
    }
  }
}

}  // namespace

std::string SvgDefs::next_id() { return prefix_ + base36_text(next_++); }

const std::string& SvgDefs::d(const std::vector<Subpath>& subs) {
  auto found = data_.find(&subs);
  if (found == data_.end()) found = data_.emplace(&subs, encode_path_data(subs, tolerance_)).first;
  return found->second;
}

void SvgDefs::count(const std::vector<SceneOp>& ops) {
  for (const SceneOp& op : ops) {
    if (op.kind == SceneOp::Kind::Group) {
      if (op.clip) ++uses_[d(*op.clip)];
      count(op.ops);
    } else {
      ++uses_[d(op.subs)];
    }
  }
}

void SvgDefs::append_shape(std::string& out, const std::string& d) {
  const auto used = uses_.find(d);
  if (d.size() < kShareFrom || used == uses_.end() || used->second < 2) {
    out += "<path d=\"";
    out += d;
    out += '"';
    return;
  }
  const std::string id = add("p" + d, [&](const std::string& i) { return "<path id=\"" + i + "\" d=\"" + d + "\"/>"; });
  out += "<use href=\"#";
  out += id;
  out += '"';
}

std::string SvgDefs::shape(const std::string& d) {
  std::string out;
  append_shape(out, d);
  return out;
}

std::string SvgDefs::paint(const Paint& paint) {
  if (const std::string* colour = std::get_if<std::string>(&paint)) return attribute(*colour);
  const Gradient& g = std::get<Gradient>(paint);
  const bool linear = g.type == Gradient::Type::Linear;
  const char* element = linear ? "linearGradient" : "radialGradient";
  std::string stops;
  for (const GradientStop& s : g.stops) {
    stops += "<stop offset=\"" + number(s.at, 3) + "\" stop-color=\"" + attribute(s.color) + "\"";
    if (s.opacity) stops += " stop-opacity=\"" + number(*s.opacity, 2) + "\"";
    stops += "/>";
  }
  const auto coordinate = [](const char* name, double v) { return std::string(" ") + name + "=\"" + number(v, 1) + "\""; };
  const std::string geometry = linear ? coordinate("x1", g.from.x) + coordinate("y1", g.from.y) +
                                            coordinate("x2", g.to.x) + coordinate("y2", g.to.y)
                                      : coordinate("cx", g.center.x) + coordinate("cy", g.center.y) +
                                            coordinate("r", g.radius);
  const std::string ramp_key = std::string(element) + stops;
  const std::string id = add("g" + ramp_key + geometry, [&](const std::string& i) {
    if (const auto first = ramps_.find(ramp_key); first != ramps_.end())
      return "<" + std::string(element) + " id=\"" + i + "\" href=\"#" + first->second + "\"" + geometry + "/>";
    ramps_[ramp_key] = i;
    return "<" + std::string(element) + " id=\"" + i + "\" gradientUnits=\"userSpaceOnUse\"" + geometry + ">" + stops +
           "</" + element + ">";
  });
  return "url(#" + id + ")";
}

std::string SvgDefs::clip(const std::vector<Subpath>& subs) {
  const std::string data = d(subs);
  return add("c" + data, [&](const std::string& i) {
    return "<clipPath id=\"" + i + "\">" + shape(data) + "/></clipPath>";
  });
}

std::string SvgDefs::to_string() const {
  if (body_.empty()) return {};
  std::size_t size = 13;
  for (const std::string& b : body_) size += b.size();
  std::string out;
  out.reserve(size);
  out += "<defs>";
  for (const std::string& b : body_) out += b;
  out += "</defs>";
  return out;
}

std::string to_svg(const FloraScene& scene, const SvgOptions& options) {
  SvgDefs defs(options.id_prefix, options.tolerance);
  const std::string w = js_number_text(scene.width);
  const std::string h = js_number_text(scene.height);
  std::string background;
  if (scene.background) background = "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + defs.paint(*scene.background) + "\"/>";
  defs.count(scene.ops);
  std::string body;
  write_body(scene.ops, defs, body);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h + "\" width=\"" + w +
                    "\" height=\"" + h + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" style=\"isolation:isolate\">";
  if (options.title) {
    std::string title;
    for (const char c : *options.title)
      if (c != '<' && c != '&' && c != '>') title += c;
    out += "<title>" + title + "</title>";
  }
  const std::string defined = defs.to_string();
  out.reserve(out.size() + defined.size() + background.size() + body.size() + 6);
  out += defined;
  out += background;
  out += body;
  out += "</svg>";
  return out;
}

}  // namespace quillora::flora
