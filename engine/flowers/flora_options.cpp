/*
 * Turns the caller's JSON text into typed input for a drawing. The text is first parsed and merged
 * over its named style; the other functions then read single values, points, rectangles, regions
 * and planted lists out of JSON records. Two policies apply to bad input: options and regions fail
 * with a message, while malformed rectangles, stems and blooms are skipped. Numbers are accepted
 * only when finite, so no NaN or infinity gets through to the values built here.
 */
#include "flowers/flora_options.hpp"

#include <cmath>

#include "flowers/flora.hpp"
#include "flowers/js_number.hpp"
#include "flowers/json_writer.hpp"
#include "flowers/styles.hpp"

namespace quillora::flora {

namespace {

// Accepts null, so the result of a find can be passed in without a check of its own.
bool finite_number(const JsonValue* v) { return v && v->is_number() && std::isfinite(v->number); }

/// A whole index wrapped into 0..count−1 (count > 0), or nothing for a non-finite value.
std::optional<int> wrapped_index(const JsonValue* v, int count) {
  if (!finite_number(v) || count <= 0) return std::nullopt;
  // The fraction is dropped before wrapping: with a count of 5, 7.9 becomes 7 and then 2, and -1
  // becomes 4.
  return static_cast<int>(positive_mod(std::trunc(v->number), count));
}

// One bad point rejects the whole list, since dropping it would change the shape. An empty array
// gives an empty line, not nothing, so callers that need points must test for that.
std::optional<Polyline> points_of(const JsonValue* list) {
  if (!list || !list->is_array()) return std::nullopt;
  Polyline out;
  for (const JsonValue& item : list->items) {
    const std::optional<Point> p = point_of(item);
    if (!p) return std::nullopt;
    out.push_back(*p);
  }
  return out;
}

}  // namespace

// The merge is shallow: a nested object given by the caller replaces the style's whole object. A
// given null replaces the style's value too, and option_value then reads it as absent, so null
// switches a style's setting off.
Outcome<JsonValue> merge_options(std::string_view options_json) {
  JsonFailure why = JsonFailure::Syntax;
  std::optional<JsonValue> given = parse_json(options_json, &why);
  if (!given && why == JsonFailure::TooDeep) return Outcome<JsonValue>::failure("flora: options are nested too deeply");
  if (!given || !given->is_object()) return Outcome<JsonValue>::failure("flora: options must be a JSON object");
  const JsonValue* style = given->find("style");
  // Without a style there is nothing to merge, and the given options are handed on as they are.
  if (!style || style->type == JsonValue::Type::Null) return Outcome<JsonValue>::success(std::move(*given));
  const JsonValue* record = style->is_string() ? style_record(style->string) : nullptr;
  if (!record) {
    std::string known;
    for (const std::string& n : style_names()) known += (known.empty() ? "" : ", ") + n;
    // A style that is not a string is quoted as its JSON text, so the message can still show what
    // was given.
    const std::string id = style->is_string() ? style->string : json_text(*style);
    return Outcome<JsonValue>::failure("flora: unknown style \"" + id + "\". Known: " + known);
  }
  // Works on a copy so that the shared style record stays untouched for later drawings.
  JsonValue merged = *record;
  // The record may carry the key it had in its parent, which means nothing on a top-level object.
  merged.key.clear();
  for (const JsonValue& m : given->members) {
    // Keys appended earlier in this loop are searched too, so a key given twice ends with its last
    // value.
    bool replaced = false;
    for (JsonValue& existing : merged.members)
      if (existing.key == m.key) {
        existing = m;
        replaced = true;
      }
    if (!replaced) merged.members.push_back(m);
  }
  return Outcome<JsonValue>::success(std::move(merged));
}

const JsonValue* option_value(const JsonValue& options, std::string_view key) {
  const JsonValue* v = options.find(key);
  return v && v->type != JsonValue::Type::Null ? v : nullptr;
}

std::optional<double> option_number(const JsonValue& options, std::string_view key) {
  const JsonValue* v = option_value(options, key);
  if (!finite_number(v)) return std::nullopt;
  return v->number;
}

// Takes [x, y] with exactly two items or {x, y}. Any other form leaves both pointers null and
// fails the finite test below.
std::optional<Point> point_of(const JsonValue& value) {
  const JsonValue* x = nullptr;
  const JsonValue* y = nullptr;
  if (value.is_array() && value.items.size() == 2) {
    x = &value.items[0];
    y = &value.items[1];
  } else if (value.is_object()) {
    x = value.find("x");
    y = value.find("y");
  }
  if (!finite_number(x) || !finite_number(y)) return std::nullopt;
  return Point{x->number, y->number};
}

// An entry lacking one finite field is dropped without a message, so the result can be shorter
// than the list.
std::vector<Rect> exclude_rects(const JsonValue* list) {
  std::vector<Rect> out;
  if (!list || !list->is_array()) return out;
  for (const JsonValue& r : list->items) {
    const JsonValue* x = r.find("x");
    const JsonValue* y = r.find("y");
    const JsonValue* w = r.find("width");
    const JsonValue* h = r.find("height");
    if (finite_number(x) && finite_number(y) && finite_number(w) && finite_number(h))
      out.push_back({x->number, y->number, w->number, h->number});
  }
  return out;
}

// Builds a region by its kind, calling itself for the parts of a subtract. The masks pointer is
// handed down unchanged, so a mask inside a subtract uses the same indices as one at the top; null
// refuses masks at every depth.
Outcome<Region> region_from_json(const JsonValue& value, const std::vector<std::function<bool(double, double)>>* masks) {
  const JsonValue* kind_value = value.find("kind");
  const std::string kind = kind_value && kind_value->is_string() ? kind_value->string : std::string();
  const auto bad = [&] { return Outcome<Region>::failure("flora: not a region: " + (kind.empty() ? "?" : kind)); };
  const auto num = [&](std::string_view key) -> std::optional<double> {
    const JsonValue* v = value.find(key);
    return finite_number(v) ? std::optional<double>(v->number) : std::nullopt;
  };
  if (kind == "mask") {
    if (!masks) return Outcome<Region>::failure("flora: mask regions are not supported");
    const JsonValue* bounds = value.find("bounds");
    const auto index = num("mask");
    // The index must be whole and inside the list before the cast below: with two masks, 0 and 1
    // pass, while 2, -1 and 1.5 are refused.
    if (!bounds || !bounds->is_array() || bounds->items.size() != 4 || !index || *index < 0 ||
        *index >= static_cast<double>(masks->size()) || *index != std::trunc(*index))
      return bad();
    Bounds b{};
    for (std::size_t k = 0; k < 4; ++k) {
      if (!finite_number(&bounds->items[k])) return bad();
      b[k] = bounds->items[k].number;
    }
    return Outcome<Region>::success(mask(b, (*masks)[static_cast<std::size_t>(*index)]));
  }
  if (kind == "rect") {
    const auto x = num("x"), y = num("y"), w = num("width"), h = num("height");
    if (!x || !y || !w || !h) return bad();
    return Outcome<Region>::success(rect_region(*x, *y, *w, *h));
  }
  if (kind == "ellipse") {
    const auto cx = num("cx"), cy = num("cy"), rx = num("rx"), ry = num("ry");
    if (!cx || !cy || !rx) return bad();
    // ry may be absent and is handed on as an optional, unlike the other three values.
    return Outcome<Region>::success(ellipse_region(*cx, *cy, *rx, ry));
  }
  if (kind == "polygon") {
    const std::optional<Polyline> points = points_of(value.find("points"));
    if (!points || points->empty()) return bad();
    return Outcome<Region>::success(polygon_region(*points));
  }
  if (kind == "subtract") {
    const JsonValue* base = value.find("region");
    if (!base || !base->is_object()) return bad();
    Outcome<Region> outer = region_from_json(*base, masks);
    // The inner failure is returned as it is, so the message names the nested kind that was wrong
    // and not "subtract".
    if (!outer.ok()) return outer;
    std::vector<Region> holes;
    // Missing holes mean that nothing is cut out, but one bad hole fails the whole region.
    if (const JsonValue* list = value.find("holes"); list && list->is_array())
      for (const JsonValue& h : list->items) {
        Outcome<Region> hole = region_from_json(h, masks);
        if (!hole.ok()) return hole;
        holes.push_back(std::move(*hole.value));
      }
    return Outcome<Region>::success(subtract(*outer.value, holes));
  }
  return bad();
}

// Reads stems and blooms independently, so either list may be missing. Skipped records close up,
// so positions in the result need not match those in the JSON.
PlantedGarden planted_from_json(const JsonValue& value, int species, int variants) {
  PlantedGarden out;
  if (const JsonValue* stems = value.find("stems"); stems && stems->is_array())
    for (const JsonValue& s : stems->items) {
      const std::optional<Polyline> line = points_of(s.find("line"));
      const JsonValue* widths = s.find("widths");
      if (!line || !widths || !widths->is_array() || widths->items.size() != 2) continue;
      if (!finite_number(&widths->items[0]) || !finite_number(&widths->items[1])) continue;
      out.stems.push_back({*line, {widths->items[0].number, widths->items[1].number}});
    }
  if (const JsonValue* blooms = value.find("blooms"); blooms && blooms->is_array())
    for (const JsonValue& b : blooms->items) {
      const JsonValue* at = b.find("at");
      // point_of takes a reference, so a missing "at" has to be caught before the call.
      const std::optional<Point> p = at ? point_of(*at) : std::nullopt;
      const JsonValue* radius = b.find("radius");
      const JsonValue* facing = b.find("facing");
      if (!p || !finite_number(radius) || !finite_number(facing)) continue;
      PlantedBloom bloom;
      bloom.at = *p;
      bloom.radius = radius->number;
      bloom.facing = facing->number;
      // With 5 species, flower 7 becomes 2. A missing or non-finite index stays empty and does not
      // cost the bloom its place, unlike a bad position, radius or facing.
      bloom.flower = wrapped_index(b.find("flower"), species);
      bloom.variant = wrapped_index(b.find("variant"), variants);
      out.blooms.push_back(bloom);
    }
  return out;
}

}  // namespace quillora::flora
