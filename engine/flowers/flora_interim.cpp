// Interim: replaced by the real implementation; delete on merge.
// A minimal `flora` (a few seeded discs) and material table, so that the
// WebAssembly module, its facade and the workers build and run before the
// growth and the materials land.

#include <cmath>
#include <string>

#include "flowers/data_tables.hpp"
#include "flowers/flora.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/materials.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

struct FloraGrowth {};

namespace {

// Parsed once, on the first call, and kept for the life of the program, so pointers found in it
// stay valid. The result is dereferenced unchecked: the embedded table must be valid JSON.
const JsonValue& style_table() {
  static const JsonValue table = *parse_json(data_table("styles.json"));
  return table;
}

// Writes a JSON string literal. Bytes from 0x20 upwards pass through as they are, so UTF-8 text is
// kept unescaped.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Recurses through arrays and objects and keeps member order, so equal merged options give equal
// text. The id prefix is hashed from that text and relies on this.
std::string write_json(const JsonValue& v) {
  switch (v.type) {
    case JsonValue::Type::Null: return "null";
    case JsonValue::Type::Bool: return v.boolean ? "true" : "false";
    case JsonValue::Type::Number: return js_number_text(v.number);
    case JsonValue::Type::String: return quoted(v.string);
    case JsonValue::Type::Array: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.items.size(); ++i) out += (i ? "," : "") + write_json(v.items[i]);
      return out + "]";
    }
    case JsonValue::Type::Object: {
      std::string out = "{";
      // A member is itself a JsonValue that carries its own key, so it is passed on directly as
      // the value.
      for (std::size_t i = 0; i < v.members.size(); ++i)
        out += (i ? "," : "") + quoted(v.members[i].key) + ":" + write_json(v.members[i]);
      return out + "}";
    }
  }
  return "null";
}

// Replaces a member where it stands and appends a new one at the end. A style's key order
// therefore survives the override, and the last of several duplicate keys wins.
void set_member(JsonValue& object, const JsonValue& member) {
  for (JsonValue& m : object.members)
    if (m.key == member.key) { m = member; return; }
  object.members.push_back(member);
}

// Digits are inserted at the front, least significant first: 36 gives "0", then "1" before it, so
// "10". The loop runs at least once, so zero gives "0" and not an empty string.
std::string to_base36(std::uint32_t n) {
  std::string out;
  do { out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]); n /= 36; } while (n);
  return out;
}

}  // namespace

const std::vector<std::string>& style_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const JsonValue& m : style_table().members) out.push_back(m.key);
    return out;
  }();
  return names;
}

// Shows a leading share of the ops: with 12 ops, t = 0.5 keeps the first 6, which are three discs
// with their lines. NaN is mapped to 0 first because converting it to an integer is undefined.
FloraScene FloraArt::frame(double t) const {
  FloraScene out = scene;
  const double p = std::isnan(t) ? 0 : clamp(t, 0, 1);
  out.ops.resize(static_cast<std::size_t>(js_round(p * static_cast<double>(scene.ops.size()))));
  return out;
}

Outcome<FloraArt> flora(std::string_view options_json) {
  const std::optional<JsonValue> given = parse_json(options_json);
  if (!given || !given->is_object()) return Outcome<FloraArt>::failure("flora: options must be a JSON object");
  JsonValue merged;
  merged.type = JsonValue::Type::Object;
  if (const JsonValue* style = given->find("style"); style && style->is_string()) {
    const JsonValue* fields = style_table().find(style->string);
    if (!fields) {
      std::string known;
      for (const std::string& n : style_names()) known += (known.empty() ? "" : ", ") + n;
      return Outcome<FloraArt>::failure("flora: unknown style \"" + style->string + "\". Known: " + known);
    }
    // Style fields go in first so that the caller's members, set after them, override them.
    for (const JsonValue& m : fields->members) set_member(merged, m);
  }
  for (const JsonValue& m : given->members) set_member(merged, m);
  const JsonValue* w = merged.find("width");
  const JsonValue* h = merged.find("height");
  // The pointer and type tests must come before the reads. Writing !(x > 0) also turns away NaN.
  if (!w || !h || !w->is_number() || !h->is_number() || !(w->number > 0) || !(h->number > 0))
    return Outcome<FloraArt>::failure("flora: width and height must be positive");

  // A seed may be a number or a string; a missing one or one of another type leaves 1.
  Seed seed = 1.0;
  if (const JsonValue* s = merged.find("seed"); s && s->is_number()) seed = s->number;
  else if (s && s->is_string()) seed = s->string;
  Rng rng = Rng(seed).fork("interim");

  FloraArt art;
  art.options_json = write_json(merged);
  art.id_prefix = "fl" + to_base36(hash_string(std::string_view(art.options_json))) + "-";
  art.scene.width = w->number;
  art.scene.height = h->number;
  static const char* kColours[] = {"#d6336c", "#f08c00", "#7048e8", "#2b8a3e"};
  const int n = 6;
  for (int k = 0; k < n; ++k) {
    // Braces evaluate left to right, so x is drawn before y. Reordering the draws in this loop
    // changes the picture a seed gives.
    const Point c{rng.range(0, art.scene.width), rng.range(0, art.scene.height)};
    // The radius follows the shorter side: a drawing of 800 by 600 gets radii from 24 to 72.
    const double r = rng.range(0.04, 0.12) * std::min(art.scene.width, art.scene.height);
    Subpath disc{ellipse_points(c, r, 12), true, true};
    Gradient g;
    g.type = Gradient::Type::Radial;
    g.center = c;
    g.radius = r;
    // There are four colours for six discs, so the last two discs repeat the first two colours.
    g.stops = {{0, "#fff", 0.5}, {1, kColours[k % 4], std::nullopt}};
    art.scene.ops.push_back(SceneOp::fill({disc}, g));
    art.scene.ops.push_back(SceneOp::stroke({Subpath{{c, polar(c, -kPi / 2, 2 * r)}, false, false}}, "#4f6f3a", 1.5));
  }
  // No op here is a group, so the plain vector size, 12, is also the op count the stats define.
  art.stats = {n, n, 0.5, static_cast<int>(art.scene.ops.size())};
  return Outcome<FloraArt>::success(std::move(art));
}

const std::vector<FloraMaterial>& materials() {
  static const std::vector<FloraMaterial> table = {
      {"watercolor", "수채화", "paper"}, {"gouache", "구아슈", "linen"},       {"ink", "펜화", "paper"},
      {"engraving", "동판화", "ivory"},  {"gilt", "금박", "lacquer"},         {"stainedGlass", "스테인드글라스", "night"},
      {"cloisonne", "칠보", "ink"},      {"najeon", "나전칠기", "lacquer"},   {"embroidery", "자수", "linen"},
      {"papercut", "페이퍼컷", "cream"}, {"riso", "리소 인쇄", "paper"},      {"celadon", "청자 상감", "celadon"},
      {"neon", "네온", "night"}};
  return table;
}

// Built once from materials(), so names keep the table's order and an index fits both lists.
const std::vector<std::string>& material_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const FloraMaterial& m : materials()) out.push_back(m.name);
    return out;
  }();
  return names;
}

}  // namespace quillora::flora
