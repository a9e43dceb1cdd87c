// flora: one drawing from its options, in a fixed order of steps so that the
// same options always give the same scene, and the first failing lookup is
// the one reported.

#include "flowers/flora.hpp"

#include <algorithm>
#include <cmath>

#include "flowers/composition.hpp"
#include "flowers/flora_growth.hpp"
#include "flowers/flora_limits.hpp"
#include "flowers/flora_options.hpp"
#include "flowers/garden.hpp"
#include "flowers/garden_grower.hpp"
#include "flowers/js_number.hpp"
#include "flowers/json_writer.hpp"
#include "flowers/species.hpp"
#include "flowers/sprays.hpp"

namespace quillora::flora {

namespace {

constexpr int kDefaultSpecies = 4;
/// Room made in the scene per part before painting: most parts take one to
/// four ops (a group counting as one).
constexpr std::size_t kOpsPerPart = 3;

// Takes any result type that has an error, so a failed lookup passes its message on unchanged.
template <class T>
Outcome<FloraArt> fail(const T& failed) {
  return Outcome<FloraArt>::failure(failed.error);
}

/// The text a non-text id is looked up by (so it fails as an unknown id).
std::string id_text(const JsonValue& v) { return v.is_string() ? v.string : json_text(v); }

JsonValue json_number(double x) {
  JsonValue v;
  v.type = JsonValue::Type::Number;
  v.number = x;
  return v;
}

JsonValue json_string(std::string s) {
  JsonValue v;
  v.type = JsonValue::Type::String;
  v.string = std::move(s);
  return v;
}

// Sets the key on the value itself, since an object's members are values that carry their own
// keys.
JsonValue member(std::string key, JsonValue v) {
  v.key = std::move(key);
  return v;
}

// An absent option yields a default value, so the list hashed by id_prefix keeps its length and
// order.
JsonValue raw_or_null(const JsonValue& options, std::string_view key) {
  const JsonValue* v = option_value(options, key);
  return v ? *v : JsonValue{};
}

// Writes the five palette fields in a fixed order. The text goes into the id hash, so reordering
// them would change the prefixes.
JsonValue palette_json(const FloraPalette& p) {
  JsonValue blooms;
  blooms.type = JsonValue::Type::Array;
  for (const std::string& b : p.blooms) blooms.items.push_back(json_string(b));
  JsonValue out;
  out.type = JsonValue::Type::Object;
  out.members = {member("blooms", blooms), member("leaf", json_string(p.leaf)), member("stem", json_string(p.stem)),
                 member("heart", json_string(p.heart)), member("gold", json_string(p.gold))};
  return out;
}

/// "fl" + base-36 hash of what tells two drawings apart + "-".
std::string id_prefix(const JsonValue& options, const std::string& material, const FloraPalette& palette,
                      const std::string& surface, double width, double height, double unit, double detail) {
  JsonValue list;
  list.type = JsonValue::Type::Array;
  // Resolved values such as the material name and size stand beside options as given. Leaving out
  // the material and naming the default one therefore hash alike, while the raw entries tell an
  // absent option from a stated one.
  list.items = {raw_or_null(options, "seed"),      raw_or_null(options, "style"),
                raw_or_null(options, "composition"), json_string(material),
                palette_json(palette),             json_string(surface),
                json_number(width),                json_number(height),
                raw_or_null(options, "density"),   raw_or_null(options, "flowers"),
                raw_or_null(options, "exclude"),   raw_or_null(options, "thickness"),
                json_number(unit),                 json_number(detail)};
  return "fl" + base36_text(hash_string(std::string_view(json_text(list)))) + "-";
}

/// The species a drawing grows: "invent", a non-empty list, or four picks.
Outcome<std::vector<FlowerSpecies>> species_list(const JsonValue* flowers, const Rng& root) {
  using Species = Outcome<std::vector<FlowerSpecies>>;
  std::vector<FlowerSpecies> out;
  // A named fork gives this step its own random stream, so the draws made here do not shift those
  // for the plan or the growth.
  const Rng g = root.fork("species");
  if (flowers && flowers->is_string() && flowers->string == "invent") {
    for (int k = 0; k < kDefaultSpecies; ++k) {
      // Each invented species has a fork of its own, so species k does not depend on how many
      // numbers the earlier ones used.
      Rng fork = g.fork(static_cast<double>(k));
      out.push_back(invent_species(fork));
    }
    return Species::success(std::move(out));
  }
  // An empty list counts as none given and falls through to the picks below.
  if (flowers && flowers->is_array() && !flowers->items.empty()) {
    for (const JsonValue& item : flowers->items) {
      // An object is taken as a complete species record, named "custom" unless it has a text name,
      // and skips the lookup by id.
      if (item.is_object()) {
        const JsonValue* name = item.find("name");
        out.push_back(species_from_json(name && name->is_string() ? name->string : "custom", item));
        continue;
      }
      Outcome<FlowerSpecies> s = resolve_species(SpeciesRef(id_text(item)));
      // The first unknown id ends the whole list, and its message is the one reported.
      if (!s.ok()) return Species::failure(s.error);
      out.push_back(std::move(*s.value));
    }
    return Species::success(std::move(out));
  }
  // A copy, because picking advances the generator and g is const.
  Rng picker = g;
  for (int k = 0; k < kDefaultSpecies; ++k) {
    // Picks are independent, so a species can come up twice. Both dereferences rely on the list of
    // names not being empty and on its names resolving.
    const std::size_t i = *picker.pick(species_names().size());
    out.push_back(*resolve_species(SpeciesRef(species_names()[i])).value);
  }
  return Species::success(std::move(out));
}

/// A text member of an object, or "".
std::string text_member(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.find(key);
  return v && v->is_string() ? v->string : std::string();
}

/// The length of the array member `key` of an object (0 when there is none).
std::size_t array_size(const JsonValue* object, std::string_view key) {
  // Accepts null so that callers can pass the result of an option lookup straight in.
  const JsonValue* v = object ? object->find(key) : nullptr;
  return v && v->is_array() ? v->items.size() : 0;
}
std::size_t array_size(const JsonValue& object, std::string_view key) { return array_size(&object, key); }

// A given array is taken as it stands, so an empty one means no sprays. Anything else gives the
// leading default names.
std::vector<std::string> spray_list(const JsonValue* sprays) {
  std::vector<std::string> out;
  if (sprays && sprays->is_array()) {
    for (const JsonValue& s : sprays->items) out.push_back(id_text(s));
    return out;
  }
  const std::vector<std::string>& names = spray_names();
  // The smaller of the two counts keeps the end iterator inside the list.
  out.assign(names.begin(), names.begin() + std::min<std::size_t>(default_spray_count(), names.size()));
  return out;
}

}  // namespace

// Resolves the options, plans, grows, replicates and then paints. Limits on size, lists, palette,
// region, species and bloom count are checked before growth starts, so an oversized request is
// refused while it is still cheap. hooks may be null, which leaves out custom materials and mask
// regions supplied by the caller.
Outcome<FloraArt> flora(std::string_view options_json, KeptParts kept, const FloraHooks* hooks) {
  // 1. The style under the given options.
  Outcome<JsonValue> merged = merge_options(options_json);
  if (!merged.ok()) return fail(merged);
  // Values looked up below are pointers into this merged object, so it has to stay alive and
  // unchanged until the end.
  const JsonValue& o = *merged.value;

  // 2. The size.
  const std::optional<double> width = option_number(o, "width");
  const std::optional<double> height = option_number(o, "height");
  // Written as "not greater than zero" so that NaN is refused as well.
  if (!width || !height || !(*width > 0) || !(*height > 0))
    return Outcome<FloraArt>::failure("flora: width and height must be positive");
  const double w = *width;
  const double h = *height;
  if (std::optional<std::string> refused = size_refusal(w, h)) return Outcome<FloraArt>::failure(*refused);
  // Counts the lists while they are still JSON, before their entries are converted. A missing
  // plant counts as zero blooms and stems.
  if (std::optional<std::string> refused = list_refusal(array_size(option_value(o, "plant"), "blooms"),
                                                        array_size(option_value(o, "plant"), "stems"),
                                                        array_size(o, "exclude")))
    return Outcome<FloraArt>::failure(*refused);

  // 3. Seed, material, surface, palette.
  Seed seed = 1.0;
  // Numbers and texts both work as seeds and keep their type; any other type leaves the default of
  // 1.
  if (const JsonValue* s = option_value(o, "seed"); s && (s->is_number() || s->is_string()))
    seed = s->is_number() ? Seed(s->number) : Seed(s->string);
  // No numbers are drawn from it here: each step takes a named fork, and the growth record keeps a
  // copy for painting.
  const Rng root(seed);

  const JsonValue* material_value = option_value(o, "material");
  std::shared_ptr<const FloraMaterial> own_material;
  if (material_value && material_value->is_object()) {
    // A material given as an object has its painting done by the caller's hook, so without one it
    // has to be refused.
    if (!hooks || !hooks->paint) return Outcome<FloraArt>::failure("flora: custom materials are not supported");
    own_material = std::make_shared<const FloraMaterial>(
        FloraMaterial{text_member(*material_value, "name"), text_member(*material_value, "korean"),
                      text_member(*material_value, "surface"), hooks->paint});
  }
  // The result holds a bare pointer. For a custom material it points into own_material, which must
  // therefore live as long as the pointer is used.
  const Outcome<const FloraMaterial*> material =
      own_material ? Outcome<const FloraMaterial*>::success(own_material.get())
                   : resolve_material(material_value ? id_text(*material_value) : std::string("watercolor"));
  if (!material.ok()) return fail(material);

  const JsonValue* surface_value = option_value(o, "surface");
  // The material brings its own surface, which a surface option then replaces.
  SurfaceValue surface_ref = (*material.value)->surface;
  if (surface_value && surface_value->is_object()) {
    const JsonValue* name = surface_value->find("name");
    surface_ref = surface_from_json(name && name->is_string() ? name->string : "custom", *surface_value);
  } else if (surface_value) {
    surface_ref = id_text(*surface_value);
  }
  const Result<FloraSurface> surface = resolve_surface(surface_ref);
  if (!surface.has_value()) return Outcome<FloraArt>::failure(surface.error);

  const JsonValue* palette_value = option_value(o, "palette");
  PaletteValue palette_ref = std::string("garden");
  if (palette_value && palette_value->is_object()) palette_ref = palette_from_json(*palette_value);
  else if (palette_value) palette_ref = id_text(*palette_value);
  const Result<FloraPalette> palette = resolve_palette(palette_ref);
  if (!palette.has_value()) return Outcome<FloraArt>::failure(palette.error);
  // Checked before the inks are made, because each ink means working out a whole tonal ramp.
  if (std::optional<std::string> refused = palette_refusal(*palette)) return Outcome<FloraArt>::failure(*refused);
  Result<PaletteInks> inks = PaletteInks::of(*palette);
  if (!inks.has_value()) return Outcome<FloraArt>::failure(inks.error);

  // 4. The composition plan.
  const std::vector<Rect> exclude = exclude_rects(option_value(o, "exclude"));
  // The plan's own stream: compositions that draw different amounts of randomness leave the
  // species and the growth untouched.
  Rng plan_rng = root.fork("plan");
  CompositionOptions plan_options;
  plan_options.width = w;
  plan_options.height = h;
  plan_options.rng = &plan_rng;
  plan_options.exclude = exclude;
  // Without a padding option the gap is 2% of the shorter side: 12 on a sheet of 1000 by 600.
  plan_options.pad = option_number(o, "padding").value_or(0.02 * js_min(w, h));
  plan_options.thickness = option_number(o, "thickness");
  const JsonValue* composition_value = option_value(o, "composition");
  const Outcome<CompositionPlan> planned =
      plan_composition(composition_value ? id_text(*composition_value) : std::string("panel"), plan_options);
  if (!planned.ok()) return fail(planned);
  const CompositionPlan& plan = *planned.value;

  // 5. The region.
  const JsonValue* plant_value = option_value(o, "plant");
  // A plant that is no object is treated as absent, so the steps below need only a null test.
  if (plant_value && !plant_value->is_object()) plant_value = nullptr;
  // Three sources in rising order of precedence: the composition's region, the whole sheet when
  // the garden is planted by hand, and a region given in the options.
  Region region = plan.region;
  if (const JsonValue* r = option_value(o, "region"); r && r->is_object()) {
    // The raw description is checked before it is turned into a region.
    if (std::optional<std::string> refused = region_refusal(*r)) return Outcome<FloraArt>::failure(*refused);
    Outcome<Region> given = region_from_json(*r, hooks ? &hooks->masks : nullptr);
    if (!given.ok()) return fail(given);
    region = *given.value;
  } else if (plant_value) {
    region = rect_region(0, 0, w, h);
  }

  // 6. and 7. Unit and detail.
  const Bounds b = region.bounds();
  // The area of the bounding box, not of the shape inside it. The floor of 1 keeps an empty region
  // from giving zero.
  const double area = js_max(1, (b[2] - b[0]) * (b[3] - b[1]));
  const std::optional<double> bloom_size = option_number(o, "bloomSize");
  // Bounds of 900 by 900 give 900 / 7.5 = 120. The plan's scale applies after the clamp, so 0.8
  // makes that 96 and can take small units below 14. A positive bloomSize is used as given,
  // without either.
  const double unit = bloom_size && *bloom_size > 0 ? *bloom_size : clamp(std::sqrt(area) / 7.5, 14, 170) * plan.scale;
  const std::optional<double> detail_given = option_number(o, "detail");
  // A given detail wins. Otherwise an emblem goes by the sheet, where a shorter side of 80 gives
  // 0.5, and a garden by its unit, where 40 gives 0.5.
  const double detail = detail_given        ? clamp(*detail_given, 0, 1)
                        : plan.emblem       ? clamp(js_min(w, h) / 160, 0.1, 1)
                                            : clamp(unit / 80, 0.25, 1);

  // 8. Species.
  Outcome<std::vector<FlowerSpecies>> species = species_list(option_value(o, "flowers"), root);
  if (!species.ok()) return fail(species);
  // Runs over invented, listed and picked species alike, before any of them is grown.
  for (const FlowerSpecies& s : *species.value)
    if (std::optional<std::string> refused = species_refusal(s)) return Outcome<FloraArt>::failure(*refused);
  // How many blooms the drawing holds: planted ones, one emblem, or as many
  // as free growth aims at over the region's bounds (the most it can cover).
  const bool free_growth = !plant_value && !plan.emblem;
  // The density here uses the same default and plan factor as the growth options below. Change
  // them together, or the limit is tested against a different garden from the one that grows.
  const double bloom_count =
      plant_value ? static_cast<double>(array_size(plant_value, "blooms"))
      : plan.emblem
          ? 1
          : free_bloom_count(area, unit, count_density(option_number(o, "density").value_or(0.85) * plan.density));
  if (std::optional<std::string> refused = bloom_refusal(bloom_count, free_growth, *species.value))
    return Outcome<FloraArt>::failure(*refused);

  // 9. and 10. Growth, kept out of the given rectangles.
  const int variants = static_cast<int>(palette->blooms.size());
  // Separate from the plan's fork, so a change in how plans draw leaves this stream as it was.
  Rng grow_rng = root.fork("grow");
  std::optional<PlantedGarden> planted;
  // References to species and colours are read against the counts known by now. At least one
  // variant is passed even if the palette has no blooms.
  if (plant_value)
    planted = planted_from_json(*plant_value, static_cast<int>(species.value->size()), std::max(1, variants));
  // Stays empty when nothing is excluded. The strict comparisons leave points on a rectangle's
  // edge free, and the padding is not added here.
  std::function<bool(Point)> forbid;
  if (!exclude.empty())
    forbid = [exclude](Point p) {
      for (const Rect& r : exclude)
        if (r.x < p.x && p.x < r.x + r.width && r.y < p.y && p.y < r.y + r.height) return true;
      return false;
    };
  // Designated initialisers have to follow the order in which GardenOptions declares its fields.
  const GardenOptions g{.region = region,
                        .seeds = plan.seeds,
                        .rng = &grow_rng,
                        .species = *species.value,
                        .plant = std::move(planted),
                        .sprays = spray_list(option_value(o, "sprays")),
                        .variants = variants,
                        .unit = unit,
                        .density = option_number(o, "density").value_or(0.85) * plan.density,
                        .sway = option_number(o, "sway").value_or(1),
                        .wrap = Wrap{plan.wrap_x, plan.wrap_y},
                        .scattered = plan.scattered,
                        .emblem = plan.emblem,
                        .forbid = std::move(forbid),
                        .tendrils = true,
                        .detail = detail};
  GrownGarden grown = grow_garden(g);
  // Hooks report trouble through this text, so it is read as soon as growth is over and before its
  // result is used. It must be non-null whenever hooks are given.
  if (hooks && !hooks->failure->empty()) return Outcome<FloraArt>::failure(*hooks->failure);
  // What the stats and the animation need of the elements, before the copies take them.
  const int element_count = static_cast<int>(grown.elements.size());
  // Counted on the originals, so a rosette's mirrored slices or a tile's wrapped copies do not
  // raise the number.
  int blooms = 0;
  int last_born = 0;
  for (const GardenElement& e : grown.elements) {
    blooms += e.type == "bloom" ? 1 : 0;
    last_born = std::max(last_born, e.born);
  }

  // 11.–13. Copies, in drawing order, each painted part by part.
  std::vector<ElementCopy> copies = replicate_elements(std::move(grown.elements), plan, w, h);
  // Lower layers come first, then older elements. The stable sort keeps ties in the order
  // replicate_elements gave them, so copy 0 stays ahead of copy 1 and repeated runs agree.
  std::stable_sort(copies.begin(), copies.end(), [](const ElementCopy& a, const ElementCopy& c) {
    return a.e.layer != c.e.layer ? a.e.layer < c.e.layer : a.e.born < c.e.born;
  });
  // Filled in before the painting loop, because paint_part is handed this record for each part.
  auto growth = std::make_shared<FloraGrowth>();
  growth->root = root;
  growth->material = *material.value;
  // Keeps a custom material alive for the bare pointer set just above. Moving the shared pointer
  // does not move the material itself.
  growth->own_material = std::move(own_material);
  // The inks are moved out here and must not be read from the earlier result again.
  growth->inks = std::make_shared<const PaletteInks>(std::move(*inks.value));
  growth->detail = detail;
  growth->surface_base = surface->base;
  FloraArt art;
  art.scene = FloraScene{w, h, surface->background, {}};
  growth->copies.reserve(copies.size());
  // Parts are painted straight into the scene, in drawing order.
  std::vector<SceneOp>& ops = art.scene.ops;
  std::size_t parts = 0;
  for (const ElementCopy& c : copies) parts += c.e.parts.size();
  // One allocation up front instead of several while painting: 100 parts reserve room for 300 ops.
  // It is an estimate, and the vector still grows if parts need more.
  ops.reserve(kOpsPerPart * parts);
  for (ElementCopy& c : copies) {
    // Records where this copy's ops begin; the count is set after painting. If 12 ops exist and
    // the copy adds 5, first is 12 and count is 5, which later finds its stretch of the scene.
    PaintedCopy painted{c.e.id, c.copy, c.e.type, c.e.born, c.e.origin, {}, ops.size(), 0};
    // The element id, copy number and part index go along, which together tell this part from the
    // others in the drawing.
    for (std::size_t k = 0; k < c.e.parts.size(); ++k) paint_part(*growth, c.e.parts[k], c.e.id, c.copy, k, ops);
    painted.count = ops.size() - painted.first;
    // Only a growing stem is painted again from its parts; any other copy's
    // are freed here, as painting goes (the copy is not read again).
    if (painted.type == "stem" || kept == KeptParts::All) painted.parts = std::move(c.e.parts);
    else std::vector<FlowerPart>().swap(c.e.parts);
    growth->copies.push_back(std::move(painted));
  }
  // Tested a second time because a custom material's hook runs during painting and may have failed
  // there.
  if (hooks && !hooks->failure->empty()) return Outcome<FloraArt>::failure(*hooks->failure);
  // 15. The animation's length in creation steps.
  growth->last_born = js_max(growth->last_born, last_born);
  // The counts come from before replication. Emptiness is measured at 0.3 of the unit, so it
  // scales with the blooms: a unit of 100 tests at 30.
  art.stats = {element_count, blooms, grown.field.emptiness(0.3 * unit),
               count_ops(art.scene.ops)};
  // 14. The SVG id prefix.
  art.id_prefix = id_prefix(o, (*material.value)->name, *palette, surface->name, w, h, unit, detail);
  // Stores the merged options rather than the text passed in, so the values that came from the
  // style are kept too.
  art.options_json = json_text(o);
  // Handed over last, after the steps above have finished writing to the record.
  art.growth = std::move(growth);
  return Outcome<FloraArt>::success(std::move(art));
}

}  // namespace quillora::flora
