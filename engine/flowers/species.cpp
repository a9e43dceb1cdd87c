/*
 * Reads flower species from JSON and derives new ones by blending two parents whorl by whorl. The
 * built-in table is parsed on first use and then kept, and lookups by name, name lists and random
 * inventions all draw on it. A species reference is first resolved to a full record, either the
 * caller's own or one from the table, and only then blended. An unknown name travels back as a
 * failed outcome instead of a default species.
 */
#include "flowers/species.hpp"

#include <algorithm>

#include "flowers/data_tables.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

// A missing key and a value of the wrong type are treated alike: both give the fallback without an
// error.
double number_or(const JsonValue& object, std::string_view key, double fallback) {
  const JsonValue* v = object.find(key);
  return v && v->is_number() ? v->number : fallback;
}

// The pair is taken whole or not at all: an array of one or three items, or one with a non-number
// in it, gives the fallback.
std::array<double, 2> pair_or(const JsonValue& object, std::string_view key, std::array<double, 2> fallback) {
  const JsonValue* v = object.find(key);
  if (!v || !v->is_array() || v->items.size() != 2 || !v->items[0].is_number() || !v->items[1].is_number())
    return fallback;
  return {v->items[0].number, v->items[1].number};
}

// Passing each field's current value as its fallback keeps the defaults in the Whorl type alone.
Whorl whorl_from_json(const JsonValue& w) {
  Whorl out;
  out.count = number_or(w, "count", out.count);
  if (const JsonValue* p = w.find("profile"); p && p->is_string()) out.profile = p->string;
  out.length = number_or(w, "length", out.length);
  out.width = number_or(w, "width", out.width);
  out.open = pair_or(w, "open", out.open);
  out.ruffle = number_or(w, "ruffle", out.ruffle);
  out.cup = number_or(w, "cup", out.cup);
  out.notch = number_or(w, "notch", out.notch);
  out.wrap = number_or(w, "wrap", out.wrap);
  out.turn = number_or(w, "turn", out.turn);
  out.shade = number_or(w, "shade", out.shade);
  out.rays = number_or(w, "rays", out.rays);
  out.jitter = number_or(w, "jitter", out.jitter);
  if (const JsonValue* s = w.find("spiral"); s && s->type == JsonValue::Type::Bool) out.spiral = s->boolean;
  if (const JsonValue* t = w.find("taper"); t && t->is_number()) out.taper = t->number;
  // A missing key leaves `teeth` as the type sets it, but a present, malformed one becomes {0, 0};
  // a malformed `open` keeps its default instead.
  if (w.find("teeth")) out.teeth = pair_or(w, "teeth", {0, 0});
  if (const JsonValue* i = w.find("ink"); i && i->is_string()) out.ink = i->string;
  return out;
}

struct Table {
  std::vector<std::string> names;
  std::vector<FlowerSpecies> species;
};

// The local static is filled once, on the first call, so references handed out from it stay valid
// while the program runs.
const Table& table() {
  static const Table t = [] {
    Table out;
    const auto json = parse_json(data_table("species.json"));
    if (!json) return out;  // the build checks the file is valid JSON
    const JsonValue* names = json->find("names");
    const JsonValue* records = json->find("species");
    if (!names || !records) return out;
    for (const JsonValue& n : names->items) {
      const JsonValue* record = records->find(n.string);
      // A listed name without a record is left out of both vectors, which keeps them parallel:
      // index i is the same species in each.
      if (!record) continue;
      out.names.push_back(n.string);
      out.species.push_back(species_from_json(n.string, *record));
    }
    return out;
  }();
  return t;
}

std::string joined_names() {
  std::string out;
  for (const std::string& n : species_names()) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace

FlowerSpecies species_from_json(std::string_view name, const JsonValue& value) {
  FlowerSpecies s;
  s.name = std::string(name);
  if (const JsonValue* k = value.find("korean"); k && k->is_string()) s.korean = k->string;
  if (const JsonValue* l = value.find("leaf"); l && l->is_string()) s.leaf = l->string;
  s.tilt = pair_or(value, "tilt", {0, 0});
  if (const JsonValue* c = value.find("calyx"); c && c->is_object()) {
    Calyx calyx;
    calyx.sepals = number_or(*c, "sepals", calyx.sepals);
    calyx.length = number_or(*c, "length", calyx.length);
    calyx.tube = number_or(*c, "tube", calyx.tube);
    s.calyx = calyx;
  }
  if (const JsonValue* ws = value.find("whorls"); ws && ws->is_array()) {
    for (const JsonValue& w : ws->items) {
      const Whorl base = whorl_from_json(w);
      if (const JsonValue* series = w.find("series"); series && series->is_object()) {
        const double n = number_or(*series, "whorls", 1);
        // The range is tested before the cast because converting a NaN or a huge double to int is
        // undefined. 3.7 gives 3 whorls, while 0 or 65 gives 1.
        const int count = n >= 1 && n <= 64 ? static_cast<int>(n) : 1;
        // The series replaces the base whorl. Its first entry has the base size, but a rounded
        // count and a turn and shade of 0, whatever the record set.
        for (Whorl& sw : whorl_series(count, base.count, base, number_or(*series, "drop", 0))) s.whorls.push_back(sw);
      } else {
        s.whorls.push_back(base);
      }
    }
  }
  if (const JsonValue* h = value.find("heart"); h && h->is_object()) {
    if (const JsonValue* type = h->find("type"); type && type->is_string()) s.heart.type = type->string;
    s.heart.count = number_or(*h, "count", 0);
    s.heart.length = number_or(*h, "length", 0);
    s.heart.radius = number_or(*h, "radius", 0);
    // A heart without a dome gets 0.25, while its other missing numbers become 0.
    s.heart.dome = number_or(*h, "dome", 0.25);
  }
  return s;
}

const std::vector<std::string>& species_names() { return table().names; }
const std::vector<FlowerSpecies>& builtin_species() { return table().species; }

// A caller's record is copied through without consulting the table; a name must match exactly.
Outcome<FlowerSpecies> resolve_species(const SpeciesRef& species) {
  if (const FlowerSpecies* record = std::get_if<FlowerSpecies>(&species)) return Outcome<FlowerSpecies>::success(*record);
  const std::string& id = std::get<std::string>(species);
  const Table& t = table();
  for (std::size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == id) return Outcome<FlowerSpecies>::success(t.species[i]);
  return Outcome<FlowerSpecies>::failure("flora: unknown species \"" + id + "\". Known: " + joined_names());
}

std::vector<Whorl> whorl_series(int n, double count, const Whorl& base, double drop) {
  std::vector<Whorl> out;
  for (int i = 0; i < n; ++i) {
    // The position a runs from 0 at the first whorl to 1 at the last; a single whorl takes 0, as
    // the division would be 0/0. With n = 3 and count = 20, a is 0, 0.5 and 1, giving counts 20,
    // 17 and 14.
    const double a = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
    Whorl w = base;
    w.count = js_round(count * lerp(1, 0.7, a));
    w.length = base.length * lerp(1, 0.46, a);
    w.width = base.width * lerp(1, 0.56, a);
    // The second value falls a quarter faster than the first, so the two draw together: a drop of
    // 0.4 takes 0.4 and 0.5 off them at the last whorl.
    w.open = {base.open[0] - drop * a, base.open[1] - 1.25 * drop * a};
    w.turn = i * 0.5;
    w.shade = lerp(0, 0.5, a);
    out.push_back(w);
  }
  return out;
}

Whorl blend_whorl(const Whorl& x, const Whorl& y, double t) {
  // Fields not blended below, such as the profile, turn, shade and ink, come whole from the nearer
  // parent; t = 0.5 counts as y, matching the dominant parent in `hybrid`.
  Whorl w = t < 0.5 ? x : y;
  // Counts stay whole: 5 and 8 at t = 0.25 give 5.75, rounded to 6.
  w.count = js_round(lerp(x.count, y.count, t));
  w.length = lerp(x.length, y.length, t);
  w.width = lerp(x.width, y.width, t);
  w.open = {lerp(x.open[0], y.open[0], t), lerp(x.open[1], y.open[1], t)};
  w.ruffle = lerp(x.ruffle, y.ruffle, t);
  w.cup = lerp(x.cup, y.cup, t);
  w.notch = lerp(x.notch, y.notch, t);
  w.wrap = lerp(x.wrap, y.wrap, t);
  return w;
}

Outcome<FlowerSpecies> hybrid(const SpeciesRef& a_ref, const SpeciesRef& b_ref, double t,
                              std::optional<std::string> name) {
  Outcome<FlowerSpecies> ra = resolve_species(a_ref);
  if (!ra.ok()) return ra;
  Outcome<FlowerSpecies> rb = resolve_species(b_ref);
  if (!rb.ok()) return rb;
  const FlowerSpecies& a = *ra.value;
  const FlowerSpecies& b = *rb.value;
  const FlowerSpecies& dominant = t < 0.5 ? a : b;
  FlowerSpecies out;
  out.name = name ? *name : a.name + "\u00d7" + b.name;
  out.korean = a.korean + "\u00d7" + b.korean;
  out.leaf = dominant.leaf;
  out.heart = dominant.heart;
  out.calyx = dominant.calyx;
  out.tilt = {lerp(a.tilt[0], b.tilt[0], t), lerp(a.tilt[1], b.tilt[1], t)};
  // The hybrid has as many whorls as the longer parent, and the shorter one repeats its last: a
  // parent with 2 whorls against 4 supplies indices 0, 1, 1, 1. With no whorls on either side the
  // loop never runs.
  const std::size_t n = std::max(a.whorls.size(), b.whorls.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A parent without whorls (a caller's record) lends none: the other's whorl blends with itself.
    const Whorl& x = a.whorls.empty() ? b.whorls[i] : a.whorls[std::min(i, a.whorls.size() - 1)];
    const Whorl& y = b.whorls.empty() ? a.whorls[i] : b.whorls[std::min(i, b.whorls.size() - 1)];
    out.whorls.push_back(blend_whorl(x, y, t));
  }
  return Outcome<FlowerSpecies>::success(std::move(out));
}

FlowerSpecies invent_species(Rng& rng) {
  const std::vector<std::string>& names = species_names();
  // The order of the three draws matters: swapping them changes which species a given generator
  // state yields. Both picks can land on the same name, which blends that species with itself.
  const std::size_t first = rng.pick(names.size()).value_or(0);
  const std::size_t second = rng.pick(names.size()).value_or(0);
  const double t = rng.range(0.25, 0.75);
  return *hybrid(names[first], names[second], t).value;
}

}  // namespace quillora::flora
