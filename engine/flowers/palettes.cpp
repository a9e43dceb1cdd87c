/*
 * Reads the palette and surface tables into lists on first use and resolves a caller's id or ready
 * record against them; a palette may also be given as one hex colour. An unknown id or a bad
 * colour comes back as a failed Result, while a broken table aborts. Palette colours from a table
 * or record are passed on unchecked until PaletteInks::of expands them into ramps, so that is
 * where a malformed one is reported.
 */
#include "flowers/palettes.hpp"

#include <cstdlib>

#include "flowers/data_tables.hpp"
#include "flowers/json_reader.hpp"

namespace quillora::flora {

namespace {

const JsonValue& table(std::string_view name) {
  // Our own data, checked at build time and by the tests: a broken table is
  // a build fault, not an input to recover from.
  static const auto parsed = [] {
    // The list is static, so the references handed out stay valid until exit.
    std::vector<std::pair<std::string, JsonValue>> all;
    for (const char* n : {"palettes.json", "surfaces.json"}) {
      auto v = parse_json(data_table(n));
      if (!v || !v->is_object()) std::abort();
      all.emplace_back(n, std::move(*v));
    }
    return all;
  }();
  for (const auto& [n, v] : parsed)
    if (n == name) return v;
  std::abort();
}

std::string text_of(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.find(key);
  return v && v->is_string() ? v->string : std::string();
}

// Exactly two items, x then y; any other length or a missing value gives a default Point.
Point point_of(const JsonValue* v) {
  if (!v || v->items.size() != 2) return {};
  return {v->items[0].number, v->items[1].number};
}

Paint paint_of(const JsonValue& v) {
  if (v.is_string()) return v.string;
  Gradient g;
  // Only "radial" selects a radial gradient; a missing or different type is read as linear.
  g.type = text_of(v, "type") == "radial" ? Gradient::Type::Radial : Gradient::Type::Linear;
  g.from = point_of(v.find("from"));
  g.to = point_of(v.find("to"));
  g.center = point_of(v.find("center"));
  if (const JsonValue* r = v.find("radius")) g.radius = r->number;
  if (const JsonValue* stops = v.find("stops"))
    for (const JsonValue& s : stops->items) {
      GradientStop stop{s.find("at") ? s.find("at")->number : 0, text_of(s, "color"), std::nullopt};
      if (const JsonValue* o = s.find("opacity")) stop.opacity = o->number;
      g.stops.push_back(stop);
    }
  return g;
}

std::string joined_ids(const auto& list, auto id_of) {
  std::string out;
  for (const auto& item : list) out += (out.empty() ? "" : ", ") + id_of(item);
  return out;
}

}  // namespace

FloraPalette palette_from_json(const JsonValue& v) {
  FloraPalette p;
  if (const JsonValue* blooms = v.find("blooms"))
    for (const JsonValue& b : blooms->items) p.blooms.push_back(b.string);
  p.leaf = text_of(v, "leaf");
  p.stem = text_of(v, "stem");
  p.heart = text_of(v, "heart");
  p.gold = text_of(v, "gold");
  return p;
}

FloraSurface surface_from_json(std::string_view name, const JsonValue& v) {
  FloraSurface s{std::string(name), std::nullopt, text_of(v, "base")};
  // A missing background and an explicit null both leave it unset.
  if (const JsonValue* bg = v.find("background"); bg && bg->type != JsonValue::Type::Null) s.background = paint_of(*bg);
  return s;
}

const std::vector<NamedPalette>& palettes() {
  static const std::vector<NamedPalette> list = [] {
    std::vector<NamedPalette> out;
    for (const JsonValue& v : table("palettes.json").members) out.push_back({v.key, palette_from_json(v)});
    return out;
  }();
  return list;
}

const std::vector<FloraSurface>& surfaces() {
  static const std::vector<FloraSurface> list = [] {
    std::vector<FloraSurface> out;
    for (const JsonValue& v : table("surfaces.json").members) out.push_back(surface_from_json(v.key, v));
    return out;
  }();
  return list;
}

Result<FloraPalette> palette_from(std::string_view colour) {
  const Result<Rgb> rgb = parse_hex(colour);
  if (!rgb.has_value()) return Result<FloraPalette>::fail(rgb.error);
  const Oklch c = to_oklch(*rgb);
  // Lightness and hue are shifted by addition, chroma by a factor: from (0.6, 0.1, 30) the leaf
  // asks for (0.54, 0.08, 24) before gamut mapping.
  const auto make = [&](double dl, double k, double dh) { return to_hex(gamut_map(c[0] + dl, c[1] * k, c[2] + dh)); };
  FloraPalette p;
  // The first bloom keeps the caller's text, so the given colour does not drift through a
  // conversion and back.
  p.blooms = {std::string(colour), make(0.08, 0.9, 18), make(-0.06, 1, -18)};
  p.leaf = make(-0.06, 0.8, -6);
  p.stem = make(-0.18, 0.7, 4);
  p.heart = make(0.16, 1, 150);
  p.gold = "#c79a3b";
  return Result<FloraPalette>::ok(std::move(p));
}

Result<FloraPalette> resolve_palette(const PaletteValue& value) {
  if (const FloraPalette* p = std::get_if<FloraPalette>(&value)) return Result<FloraPalette>::ok(*p);
  const std::string& id = std::get<std::string>(value);
  // The first character decides: a malformed "#" value fails with the parser's message and is not
  // looked up as an id.
  if (!id.empty() && id[0] == '#') return palette_from(id);
  for (const NamedPalette& p : palettes())
    if (p.id == id) return Result<FloraPalette>::ok(p.palette);
  return Result<FloraPalette>::fail("flora: unknown palette \"" + id + "\". Known: " +
                                    joined_ids(palettes(), [](const NamedPalette& p) { return p.id; }) +
                                    " or a #hex ink");
}

Result<FloraSurface> resolve_surface(const SurfaceValue& value) {
  if (const FloraSurface* s = std::get_if<FloraSurface>(&value)) {
    // Materials mix and knock out with the base colour: a record must give a usable one.
    if (const Result<Rgb> base = parse_hex(s->base); !base.has_value()) return Result<FloraSurface>::fail(base.error);
    return Result<FloraSurface>::ok(*s);
  }
  const std::string& id = std::get<std::string>(value);
  for (const FloraSurface& s : surfaces())
    if (s.name == id) return Result<FloraSurface>::ok(s);
  return Result<FloraSurface>::fail("flora: unknown surface \"" + id + "\". Known: " +
                                    joined_ids(surfaces(), [](const FloraSurface& s) { return s.name; }));
}

Result<PaletteInks> PaletteInks::of(const FloraPalette& palette) {
  PaletteInks inks;
  inks.raw_ = palette;
  std::string error;
  // Keeps the first error and returns an empty ramp, so the calls below need no test of their own;
  // the half-built inks are dropped at the end. With a bad leaf and a bad gold, the leaf's message
  // is the one returned.
  const auto ramp = [&](const std::string& colour) {
    Result<TonalRamp> r = TonalRamp::of(colour);
    if (!r.has_value()) {
      if (error.empty()) error = r.error;
      return TonalRamp();
    }
    return std::move(*r.value);
  };
  for (const std::string& b : palette.blooms) inks.blooms_.push_back(ramp(b));
  inks.heart_ = ramp(palette.heart);
  inks.leaf_ = ramp(palette.leaf);
  inks.stem_ = ramp(palette.stem);
  inks.gold_ = ramp(palette.gold);
  // bloom() divides by the number of ramps, so an empty list must not get through; an earlier
  // colour error takes precedence.
  if (inks.blooms_.empty() && error.empty()) error = "flora: not a hex colour: ";
  if (!error.empty()) return Result<PaletteInks>::fail(error);
  return Result<PaletteInks>::ok(std::move(inks));
}

// The C++ remainder takes the sign of variant, so n is added before the second one: with 3 blooms,
// -1 gives -1, then 2, then index 2, while 4 gives 1, then 4, then index 1.
const TonalRamp& PaletteInks::bloom(int variant) const {
  const int n = static_cast<int>(blooms_.size());
  return blooms_[static_cast<std::size_t>(((variant % n) + n) % n)];
}

}  // namespace quillora::flora
