// The flower engine's entry points for JavaScript. Drawings stay inside the
// module under a handle until disposed; their scenes and frames leave as one
// flat buffer (flora_buffer.hpp). Failures come back as {error} values. A
// drawing may hold JavaScript functions its caller lent it (flora_hooks.hpp).

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <optional>

#include "flowers/flora.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/materials.hpp"
#include "flowers/svg_data_url.hpp"
#include "flowers/svg_writer.hpp"
#include "wasm/flora_buffer.hpp"
#include "wasm/flora_hooks.hpp"
#include "wasm/flora_regions.hpp"
#include "wasm/flora_scene_json.hpp"
#include "wasm/flora_species.hpp"

namespace quillora::flora::wasm {
namespace {

using emscripten::val;

/// A drawing, and once its finished buffer has been handed over, where that
/// buffer holds what (its frames point into it).
struct ArtEntry {
  FloraArt art;
  std::optional<ArtIndex> index;
  /// Where the caller's own functions (a material's paint, called again for
  /// growing stems) leave a failure.
  std::shared_ptr<std::string> failure;
  /// A finished buffer lent to JavaScript as a view over the module's memory
  /// (`artSceneLent`), kept until `artSceneLentEnd`.
  std::optional<SceneBuffer> lent;
};

std::map<int, ArtEntry>& arts() {
  static std::map<int, ArtEntry> table;
  return table;
}

val error_value(const std::string& message) {
  val out = val::object();
  out.set("error", message);
  return out;
}

val colours_value(const SceneBuffer& b) {
  val colours = val::array();
  for (std::size_t k = 0; k < b.colours.size(); ++k) colours.set(k, b.colours[k]);
  return colours;
}

val buffer_value(const SceneBuffer& b) {
  val out = val::object();
  // A copy: the view into the module's memory dies with `b`.
  out.set("numbers", val::global("Float64Array").new_(emscripten::typed_memory_view(b.numbers.size(), b.numbers.data())));
  out.set("colours", colours_value(b));
  return out;
}

SvgOptions svg_options(const std::string& options_json, const std::string& default_prefix) {
  SvgOptions out;
  out.id_prefix = default_prefix;
  const std::optional<JsonValue> v = parse_json(options_json);
  if (!v || !v->is_object()) return out;
  if (const JsonValue* p = v->find("idPrefix"); p && p->is_string()) out.id_prefix = p->string;
  if (const JsonValue* t = v->find("tolerance"); t && t->is_number()) out.tolerance = t->number;
  if (const JsonValue* t = v->find("title"); t && t->is_string()) out.title = t->string;
  return out;
}

/// A drawing from its options and the JavaScript functions lent to it ({masks, paint}, or undefined).
val flora_new(const std::string& options_json, const val& lent) {
  static int next = 0;
  const FloraHooks hooks = hooks_from(lent);
  Outcome<FloraArt> made = flora(options_json, KeptParts::Stems, &hooks);
  if (!made.ok()) return error_value(made.error);
  const int id = next++;
  FloraArt& art = arts().emplace(id, ArtEntry{std::move(*made.value), std::nullopt, hooks.failure, std::nullopt}).first->second.art;
  val out = val::object();
  out.set("id", id);
  out.set("options", art.options_json);
  out.set("idPrefix", art.id_prefix);
  val stats = val::object();
  stats.set("elements", art.stats.elements);
  stats.set("blooms", art.stats.blooms);
  stats.set("emptiness", art.stats.emptiness);
  stats.set("ops", art.stats.ops);
  out.set("stats", stats);
  return out;
}

/// The finished buffer, its paths simplified to `tolerance` drawing units (0: every point); frames then point into it.
val art_scene(int id, double tolerance) {
  const auto found = arts().find(id);
  if (found == arts().end()) return error_value("flora: drawing disposed");
  ArtEntry& entry = found->second;
  entry.index.emplace();
  entry.index->tolerance = tolerance > 0 ? tolerance : 0;
  return buffer_value(encode_art(entry.art, *entry.index));
}

/// The finished buffer as `art_scene` writes it, lent rather than copied: its
/// numbers are a view over the module's memory, valid until
/// `art_scene_lent_end` or until the module's memory grows (any later call
/// into the module may grow it). Frames do not point into it. A large
/// garden's buffer is hundreds of MB, and copying it out took about as long
/// as writing it.
val art_scene_lent(int id, double tolerance) {
  const auto found = arts().find(id);
  if (found == arts().end()) return error_value("flora: drawing disposed");
  ArtEntry& entry = found->second;
  entry.lent.reset();
  ArtIndex index;
  index.tolerance = tolerance > 0 ? tolerance : 0;
  const SceneBuffer& b = entry.lent.emplace(encode_art(entry.art, index));
  val out = val::object();
  out.set("numbers", val(emscripten::typed_memory_view(b.numbers.size(), b.numbers.data())));
  out.set("colours", colours_value(b));
  return out;
}

/// Frees the buffer `art_scene_lent` lent.
void art_scene_lent_end(int id) {
  const auto found = arts().find(id);
  if (found != arts().end()) found->second.lent.reset();
}

/// A growth frame as a plan over the finished buffer, once `artScene` has handed it over.
val art_frame(int id, double t) {
  const auto found = arts().find(id);
  if (found == arts().end()) return error_value("flora: drawing disposed");
  const ArtEntry& entry = found->second;
  SceneBuffer plan = encode_frame_plan(entry.art, entry.index ? &*entry.index : nullptr, t);
  if (!entry.failure->empty()) return error_value(*entry.failure);
  return buffer_value(plan);
}

val art_svg(int id, const std::string& options_json) {
  const auto found = arts().find(id);
  if (found == arts().end()) return error_value("flora: drawing disposed");
  val out = val::object();
  out.set("svg", to_svg(found->second.art.scene, svg_options(options_json, found->second.art.id_prefix)));
  return out;
}

/// The drawing's SVG as a data URL, made here so the long text crosses into
/// JavaScript once, and encoded as it is written.
val art_data_url(int id, const std::string& options_json) {
  const auto found = arts().find(id);
  if (found == arts().end()) return error_value("flora: drawing disposed");
  val out = val::object();
  out.set("url", to_svg_data_url(found->second.art.scene, svg_options(options_json, found->second.art.id_prefix)));
  return out;
}

void art_dispose(int id) { arts().erase(id); }

val scene_buffer(const std::string& scene_json) {
  Result<FloraScene> scene = scene_from_json(scene_json);
  if (!scene.has_value()) return error_value(scene.error);
  return buffer_value(encode_scene(*scene));
}

val scene_svg(const std::string& scene_json, const std::string& options_json) {
  Result<FloraScene> scene = scene_from_json(scene_json);
  if (!scene.has_value()) return error_value(scene.error);
  val out = val::object();
  out.set("svg", to_svg(*scene, svg_options(options_json, "fl")));
  return out;
}

std::string svg_data_url_of(const std::string& svg) { return svg_data_url(svg); }

val material_table() {
  val out = val::array();
  for (std::size_t k = 0; k < materials().size(); ++k) {
    const FloraMaterial& m = materials()[k];
    val record = val::object();
    record.set("name", m.name);
    record.set("korean", m.korean);
    record.set("surface", m.surface);
    out.set(k, record);
  }
  return out;
}

/// The built-in species as one JSON array.
std::string species_table() {
  std::string out = "[";
  for (std::size_t k = 0; k < builtin_species().size(); ++k) out += (k ? "," : "") + species_json(builtin_species()[k]);
  return out + "]";
}

/// A species id or a caller's record (JSON text).
SpeciesRef species_ref(const std::string& id, const std::string& record_json) {
  if (record_json.empty()) return id;
  const std::optional<JsonValue> v = parse_json(record_json);
  const JsonValue* name = v ? v->find("name") : nullptr;
  return species_from_json(name && name->is_string() ? name->string : "", v ? *v : JsonValue{});
}

val hybrid_of(const std::string& a_id, const std::string& a_json, const std::string& b_id, const std::string& b_json,
              double t, const std::string& name, bool named) {
  Outcome<FlowerSpecies> made = hybrid(species_ref(a_id, a_json), species_ref(b_id, b_json), t,
                                       named ? std::optional<std::string>(name) : std::nullopt);
  if (!made.ok()) return error_value(made.error);
  val out = val::object();
  out.set("json", species_json(*made.value));
  return out;
}

val palette_from_of(const std::string& colour) {
  Result<FloraPalette> made = palette_from(colour);
  if (!made.has_value()) return error_value(made.error);
  val out = val::object();
  out.set("json", palette_json(*made));
  return out;
}

val region_bounds(const std::string& region_json) {
  const std::optional<Region> r = region_from_json(region_json);
  if (!r) return error_value("flora: not a region");
  val out = val::array();
  for (int k = 0; k < 4; ++k) out.set(k, r->bounds()[k]);
  return out;
}

bool region_contains(const std::string& region_json, double x, double y) {
  const std::optional<Region> r = region_from_json(region_json);
  return r && r->contains(x, y);
}

}  // namespace
}  // namespace quillora::flora::wasm

EMSCRIPTEN_BINDINGS(quillora_flora) {
  using namespace quillora::flora::wasm;
  emscripten::function("floraNew", &flora_new);
  emscripten::function("artScene", &art_scene);
  emscripten::function("artSceneLent", &art_scene_lent);
  emscripten::function("artSceneLentEnd", &art_scene_lent_end);
  emscripten::function("artFrame", &art_frame);
  emscripten::function("artSvg", &art_svg);
  emscripten::function("artDataUrl", &art_data_url);
  emscripten::function("artDispose", &art_dispose);
  emscripten::function("sceneBuffer", &scene_buffer);
  emscripten::function("sceneSvg", &scene_svg);
  emscripten::function("svgDataUrl", &svg_data_url_of);
  emscripten::function("materialTable", &material_table);
  emscripten::function("speciesTable", &species_table);
  emscripten::function("hybridOf", &hybrid_of);
  emscripten::function("paletteFrom", &palette_from_of);
  emscripten::function("regionBounds", &region_bounds);
  emscripten::function("regionContains", &region_contains);
}
