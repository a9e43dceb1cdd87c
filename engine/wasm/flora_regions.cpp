// Regions described by JavaScript as JSON ({type: "rect" | "ellipse" |
// "polygon", …}), answered by the engine's own region code.

#include "wasm/flora_regions.hpp"

#include "flowers/json_reader.hpp"

namespace quillora::flora::wasm {
namespace {

double num(const JsonValue& v, std::string_view key) {
  const JsonValue* m = v.find(key);
  return m && m->is_number() ? m->number : 0;
}

}  // namespace

std::optional<Region> region_from_json(std::string_view text) {
  const std::optional<JsonValue> v = parse_json(text);
  if (!v || !v->is_object()) return std::nullopt;
  const JsonValue* type = v->find("type");
  if (!type || !type->is_string()) return std::nullopt;
  if (type->string == "rect") return rect_region(num(*v, "x"), num(*v, "y"), num(*v, "width"), num(*v, "height"));
  if (type->string == "ellipse") {
    const JsonValue* ry = v->find("ry");
    return ellipse_region(num(*v, "cx"), num(*v, "cy"), num(*v, "rx"),
                          ry && ry->is_number() ? std::optional<double>(ry->number) : std::nullopt);
  }
  if (type->string == "polygon") {
    Polyline points;
    if (const JsonValue* pts = v->find("points"); pts && pts->is_array())
      for (const JsonValue& p : pts->items)
        if (p.is_array() && p.items.size() >= 2) points.push_back({p.items[0].number, p.items[1].number});
    return polygon_region(points);
  }
  return std::nullopt;
}

}  // namespace quillora::flora::wasm
