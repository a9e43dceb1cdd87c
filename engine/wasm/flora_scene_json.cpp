/*
 * Reads scenes and lists of scene ops from JSON text into the engine's types. Only the outermost
 * value is checked strictly: text that does not parse, or has the wrong outer type, gives a
 * failure. Below that, the helpers replace missing or mistyped fields with defaults or leave them
 * unset, so one odd field does not reject a whole drawing. Groups are read by recursion, which
 * keeps their nesting.
 */
#include "wasm/flora_scene_json.hpp"

#include "flowers/json_reader.hpp"

namespace quillora::flora::wasm {
namespace {

double number_of(const JsonValue* v, double fallback) { return v && v->is_number() ? v->number : fallback; }

std::optional<double> optional_number(const JsonValue* v) {
  if (v && v->is_number()) return v->number;
  return std::nullopt;
}

// Anything but an array of two or more entries gives a default point, so a malformed entry still
// takes its place in the path; entries after the second are ignored.
Point point_of(const JsonValue* v) {
  if (!v || !v->is_array() || v->items.size() < 2) return {};
  return {number_of(&v->items[0], 0), number_of(&v->items[1], 0)};
}

std::vector<Subpath> subs_of(const JsonValue* v) {
  std::vector<Subpath> out;
  if (!v || !v->is_array()) return out;
  for (const JsonValue& s : v->items) {
    Subpath sub;
    if (const JsonValue* pts = s.find("pts"); pts && pts->is_array())
      for (const JsonValue& p : pts->items) sub.pts.push_back(point_of(&p));
    const JsonValue* closed = s.find("closed");
    const JsonValue* smooth = s.find("smooth");
    sub.closed = closed && closed->boolean;
    sub.smooth = smooth && smooth->boolean;
    out.push_back(std::move(sub));
  }
  return out;
}

// A missing paint is black and a string is a plain colour; other values are read as a gradient.
// Only the exact type "radial" gives a radial one, any other type a linear one, and the fields of
// both kinds are read either way.
Paint paint_of(const JsonValue* v) {
  if (!v) return std::string("#000000");
  if (v->is_string()) return v->string;
  Gradient g;
  const JsonValue* type = v->find("type");
  g.type = type && type->is_string() && type->string == "radial" ? Gradient::Type::Radial : Gradient::Type::Linear;
  g.from = point_of(v->find("from"));
  g.to = point_of(v->find("to"));
  g.center = point_of(v->find("center"));
  g.radius = number_of(v->find("radius"), 0);
  if (const JsonValue* stops = v->find("stops"); stops && stops->is_array())
    for (const JsonValue& s : stops->items) {
      const JsonValue* colour = s.find("color");
      g.stops.push_back({number_of(s.find("at"), 0), colour && colour->is_string() ? colour->string : "#000000",
                         optional_number(s.find("opacity"))});
    }
  return g;
}

std::optional<std::string> text_of(const JsonValue* v) {
  if (v && v->is_string()) return v->string;
  return std::nullopt;
}

std::vector<SceneOp> ops_of(const JsonValue* v) {
  std::vector<SceneOp> out;
  if (!v || !v->is_array()) return out;
  for (const JsonValue& o : v->items) {
    SceneOp op;
    const std::optional<std::string> kind = text_of(o.find("op"));
    op.opacity = optional_number(o.find("opacity"));
    if (kind == "group") {
      op.kind = SceneOp::Kind::Group;
      op.ops = ops_of(o.find("ops"));
      // An empty array still sets a clip, one without subpaths, which differs from having no clip
      // at all.
      if (const JsonValue* clip = o.find("clip"); clip && clip->is_array()) op.clip = subs_of(clip);
      // The matrix is taken only with exactly six entries; with five or seven the group has none.
      // An entry that is not a number becomes 0.
      if (const JsonValue* m = o.find("matrix"); m && m->is_array() && m->items.size() == 6) {
        std::array<double, 6> matrix{};
        for (int k = 0; k < 6; ++k) matrix[k] = number_of(&m->items[k], 0);
        op.matrix = matrix;
      }
    } else {
      // Any kind other than "group" or "stroke", a missing one included, is read as a fill.
      op.kind = kind == "stroke" ? SceneOp::Kind::Stroke : SceneOp::Kind::Fill;
      op.subs = subs_of(o.find("subs"));
      op.paint = paint_of(o.find("paint"));
      op.width = number_of(o.find("width"), 1);
      op.cap = text_of(o.find("cap"));
      op.blend = text_of(o.find("blend"));
    }
    out.push_back(std::move(op));
  }
  return out;
}

}  // namespace

Result<FloraScene> scene_from_json(std::string_view text) {
  const std::optional<JsonValue> v = parse_json(text);
  if (!v || !v->is_object()) return Result<FloraScene>::fail("flora: a scene must be an object");
  FloraScene scene;
  scene.width = number_of(v->find("width"), 0);
  scene.height = number_of(v->find("height"), 0);
  // Missing and null are both filtered out first, because `paint_of` would turn a missing
  // background into black instead of leaving the scene without one.
  if (const JsonValue* b = v->find("background"); b && b->type != JsonValue::Type::Null) scene.background = paint_of(b);
  scene.ops = ops_of(v->find("ops"));
  return Result<FloraScene>::ok(std::move(scene));
}

// Fails only when the outer value is not a list; faults inside an op fall back to the defaults of
// `ops_of`.
Result<std::vector<SceneOp>> ops_from_json(std::string_view text) {
  const std::optional<JsonValue> v = parse_json(text);
  if (!v || !v->is_array()) return Result<std::vector<SceneOp>>::fail("flora: scene ops must be a list");
  return Result<std::vector<SceneOp>>::ok(ops_of(&*v));
}

}  // namespace quillora::flora::wasm
