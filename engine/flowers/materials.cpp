/*
 * Joins the material rows of materials.json to the paint functions compiled into the program. The
 * first call of materials parses the data, matches each row's key against kTechniques and keeps
 * the result for the life of the process; material_names and resolve_material both read from that
 * table. The order of the rows in the data, not that of kTechniques, is the order callers see.
 */
#include "flowers/materials.hpp"

#include <cstdlib>

#include "flowers/data_tables.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/material_kit.hpp"

namespace quillora::flora {

namespace {

using PaintFn = void (*)(const FlowerPart&, PaintContext&, std::vector<SceneOp>&);

struct Technique {
  std::string_view id;
  PaintFn paint;
};

constexpr Technique kTechniques[] = {
    {"watercolor", paint_watercolor}, {"gouache", paint_gouache},         {"ink", paint_ink},
    {"engraving", paint_engraving},   {"gilt", paint_gilt},               {"stainedGlass", paint_stained_glass},
    {"cloisonne", paint_cloisonne},   {"najeon", paint_najeon},           {"embroidery", paint_embroidery},
    {"papercut", paint_papercut},     {"riso", paint_riso},               {"celadon", paint_celadon},
    {"neon", paint_neon},
};

// Matches the id exactly, including case, so the key in the data must read stainedGlass. Null
// means that no painter has this id.
PaintFn technique(std::string_view id) {
  for (const Technique& t : kTechniques)
    if (t.id == id) return t.paint;
  return nullptr;
}

// A key that is absent or holds something other than a string gives an empty text, so only a
// missing painter or unreadable data stops the program.
std::string text_of(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.find(key);
  return v && v->is_string() ? v->string : std::string();
}

}  // namespace

const std::vector<FloraMaterial>& materials() {
  // Names and default surfaces are data (materials.json, in documented
  // order); a table row without its painting code is a build fault.
  static const std::vector<FloraMaterial> table = [] {
    const std::optional<JsonValue> json = parse_json(data_table("materials.json"));
    if (!json || !json->is_object()) std::abort();
    std::vector<FloraMaterial> out;
    for (const JsonValue& row : json->members) {
      const PaintFn paint = technique(row.key);
      if (!paint) std::abort();
      out.push_back({row.key, text_of(row, "korean"), text_of(row, "surface"), paint});
    }
    return out;
  }();
  return table;
}

const std::vector<std::string>& material_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const FloraMaterial& m : materials()) out.push_back(m.name);
    return out;
  }();
  return names;
}

Outcome<const FloraMaterial*> resolve_material(std::string_view id) {
  // The pointer handed out leads into the static table, which is not changed after it is built, so
  // callers may keep it.
  for (const FloraMaterial& m : materials())
    if (m.name == id) return Outcome<const FloraMaterial*>::success(&m);
  std::string known;
  for (const std::string& n : material_names()) known += (known.empty() ? "" : ", ") + n;
  return Outcome<const FloraMaterial*>::failure("flora: unknown material \"" + std::string(id) + "\". Known: " + known);
}

}  // namespace quillora::flora
