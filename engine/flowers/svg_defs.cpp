/*
 * Collects what an SVG drawing must define once and refer to by id, then writes it. Work runs in
 * two passes: use_path, clip and paint register definitions and hand out numbers, after which the
 * const methods write the definitions and the references to them. One counter numbers paths, clips
 * and gradients alike, so an id can't stand for two things. A shape or paint must be registered
 * before it is written, because writing only looks numbers up.
 */
#include "flowers/svg_defs.hpp"

#include <variant>

#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

std::string_view element_name(bool linear) { return linear ? "linearGradient" : "radialGradient"; }

void append_stops(std::string& out, const std::vector<GradientStop>& stops) {
  for (const GradientStop& s : stops) {
    out += "<stop offset=\"";
    append_round_to_text(out, s.at, 3);
    out += "\" stop-color=\"";
    append_attribute(out, s.color);
    out += '"';
    if (s.opacity) {
      out += " stop-opacity=\"";
      append_round_to_text(out, *s.opacity, 2);
      out += '"';
    }
    out += "/>";
  }
}

// Starts with a space, so coordinates can follow an element name or another attribute directly.
void append_coordinate(std::string& out, const char* name, double v) {
  out += ' ';
  out += name;
  out += "=\"";
  append_round_to_text(out, v, 1);
  out += '"';
}

void append_geometry(std::string& out, const Gradient& g) {
  if (g.type == Gradient::Type::Linear) {
    append_coordinate(out, "x1", g.from.x);
    append_coordinate(out, "y1", g.from.y);
    append_coordinate(out, "x2", g.to.x);
    append_coordinate(out, "y2", g.to.y);
  } else {
    append_coordinate(out, "cx", g.center.x);
    append_coordinate(out, "cy", g.center.y);
    append_coordinate(out, "r", g.radius);
  }
}

}  // namespace

// Meant for values inside double quotes: a single quote passes through unchanged.
void append_attribute(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
}

// Paths that aren't shared get no definition, since write_shape puts their data inline.
void SvgDefs::use_path(std::uint32_t path) {
  if (!paths_.shared(path)) return;
  // The map stores the number before the counter moves on, and the push below takes that same
  // number.
  const auto [found, fresh] = path_ids_.try_emplace(path, next_);
  if (!fresh) return;
  defs_.push_back({Kind::Path, next_++, path});
}

// For a first clip on a new shared path, the clip takes number 0 and the path 1, while defs_ lists
// the path first.
std::uint32_t SvgDefs::clip(std::uint32_t path) {
  const auto [found, fresh] = clip_ids_.try_emplace(path, next_);
  if (!fresh) return found->second;
  const std::uint32_t id = next_++;
  // The clip's shape may define its path: numbered after the clip, written before it.
  use_path(path);
  defs_.push_back({Kind::Clip, id, path});
  return id;
}

std::uint32_t SvgDefs::paint(const Paint& paint) {
  const Gradient* g = std::get_if<Gradient>(&paint);
  if (!g) return kNone;
  // Gradients are one definition per distinct text: the key is the element
  // name, the stops and the geometry as written.
  const bool linear = g->type == Gradient::Type::Linear;
  // The key is built in a reused buffer as name, stops, geometry, and the two end positions let it
  // be cut apart again. Since it holds rounded text, gradients that differ only beyond the written
  // decimals share one definition.
  const std::size_t name_end = element_name(linear).size();
  key_.assign(element_name(linear));
  append_stops(key_, g->stops);
  const std::size_t ramp_end = key_.size();
  append_geometry(key_, *g);
  const auto [found, fresh] = gradient_ids_.try_emplace(key_, next_);
  if (!fresh) return found->second;
  const std::uint32_t id = next_++;
  GradientDef def{linear, key_.substr(ramp_end), {}, kNone};
  // The name is part of the ramp key, so linear and radial gradients don't share stops. If
  // gradient 3 is the first with some stops, it keeps their text; a later one of the same type
  // with other geometry stores ramp = 3 instead.
  const auto [ramp, first] = ramp_ids_.try_emplace(key_.substr(0, ramp_end), id);
  if (first) def.stops = key_.substr(name_end, ramp_end - name_end);
  else def.ramp = ramp->second;
  gradients_.push_back(std::move(def));
  defs_.push_back({Kind::Gradient, id, static_cast<std::uint32_t>(gradients_.size() - 1)});
  return id;
}

void SvgDefs::append_id(std::string& out, std::uint32_t def) const {
  out += prefix_;
  append_base36_text(out, def);
}

// Leaves the element open after the closing quote, so the caller can add attributes and must end
// the tag, as write_def does for a clip. For a shared path, the lookup throws unless use_path or
// clip has registered it.
void SvgDefs::write_shape(SvgOutput& out, std::uint32_t path) const {
  std::string& text = out.text();
  if (paths_.shared(path)) {
    text += "<use href=\"#";
    append_id(text, path_ids_.at(path));
  } else {
    text += "<path d=\"";
    out.append_plain(paths_.text(path));
  }
  out.text() += '"';
}

// The gradient number is ignored for a plain colour, so kNone from paint can be passed straight
// on.
void SvgDefs::append_paint(std::string& out, const Paint& paint, std::uint32_t gradient) const {
  if (const std::string* colour = std::get_if<std::string>(&paint)) {
    append_attribute(out, *colour);
    return;
  }
  out += "url(#";
  append_id(out, gradient);
  out += ')';
}

// An estimate: the characters that escaping adds to a colour aren't counted. For a gradient, 10
// covers the six characters of "url(#)" and four digits.
std::size_t SvgDefs::paint_size(const Paint& paint) const {
  const std::string* colour = std::get_if<std::string>(&paint);
  return colour ? colour->size() : prefix_.size() + 10;
}

std::size_t SvgDefs::shape_size(std::uint32_t path) const {
  return paths_.shared(path) ? prefix_.size() + 16 : paths_.text(path).size() + 10;
}

// Sums the stored texts plus a fixed allowance per definition for tags and ids, so it must be
// called after the definitions are registered.
std::size_t SvgDefs::expected_size() const {
  std::size_t size = 16;
  for (const Def& def : defs_) {
    size += prefix_.size() + 32;
    if (def.kind == Kind::Gradient) {
      const GradientDef& g = gradients_[def.ref];
      size += g.geometry.size() + g.stops.size() + 40;
    } else if (def.kind == Kind::Path) {
      size += paths_.text(def.ref).size();
    } else {
      size += shape_size(def.ref);
    }
  }
  return size;
}

void SvgDefs::write(SvgOutput& out) const {
  if (defs_.empty()) return;
  out.text() += "<defs>";
  for (const Def& def : defs_) {
    write_def(out, def);
    out.step();
  }
  out.text() += "</defs>";
}

void SvgDefs::write_def(SvgOutput& out, const Def& def) const {
  std::string& text = out.text();
  switch (def.kind) {
    case Kind::Path:
      text += "<path id=\"";
      append_id(text, def.id);
      text += "\" d=\"";
      out.append_plain(paths_.text(def.ref));
      text += "\"/>";
      break;
    case Kind::Clip:
      text += "<clipPath id=\"";
      append_id(text, def.id);
      text += "\">";
      write_shape(out, def.ref);
      text += "/></clipPath>";
      break;
    case Kind::Gradient:
      write_gradient(text, def.id, gradients_[def.ref]);
      break;
  }
}

void SvgDefs::write_gradient(std::string& out, std::uint32_t id, const GradientDef& g) const {
  out += '<';
  out += element_name(g.linear);
  out += " id=\"";
  append_id(out, id);
  // A gradient that refers to another writes just its own geometry. In SVG the href supplies both
  // the stops and gradientUnits, so neither is repeated here.
  if (g.ramp != kNone) {
    out += "\" href=\"#";
    append_id(out, g.ramp);
    out += '"';
    out += g.geometry;
    out += "/>";
    return;
  }
  // Geometry is in the drawing's own coordinates; without this attribute SVG would read the
  // numbers as fractions of the painted shape's box.
  out += "\" gradientUnits=\"userSpaceOnUse\"";
  out += g.geometry;
  out += '>';
  out += g.stops;
  out += "</";
  out += element_name(g.linear);
  out += '>';
}

}  // namespace quillora::flora
