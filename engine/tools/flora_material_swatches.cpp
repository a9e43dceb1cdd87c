// `quillora-flora material-swatches`: one small plant (a flower head with
// stamens, a daisy-like head with disc florets, leaves, a bud, a tendril, a
// berry and the stems) painted in each of the thirteen materials, side by
// side, each on its own default surface, as one SVG to look at.
//
//   material-swatches [--seed S] [--species camellia] [--palette garden] [--detail 1]
//                     [--surface ID] [--materials ink,gilt] [--out FILE]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/js_number.hpp"
#include "flowers/materials.hpp"
#include "flowers/palettes.hpp"
#include "flowers/random.hpp"
#include "flowers/species.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_commands.hpp"

namespace quillora::flora::cli {

namespace {

// A swatch is a square of kCell units with a caption strip of kCaption above it, at most kColumns
// to a row.
constexpr double kCell = 210;
constexpr double kCaption = 16;
constexpr int kColumns = 5;

Subpath box(double x, double y, double w, double h) {
  return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true, false};
}

/// The plant's elements in drawing order (each a list of parts), in a cell
/// of kCell units with its ground at the bottom.
Outcome<std::vector<std::vector<FlowerPart>>> grow_plant(const std::string& species_id, const Rng& root) {
  // An unknown species ends here with its error, before any part is built. The coordinates below
  // are fixed for the 210-unit cell with y growing downwards: the main stem rises from (100, 205)
  // to (92, 64), just under its head at (92, 62).
  const Outcome<FlowerSpecies> species = resolve_species(species_id);
  if (!species.ok()) return Outcome<std::vector<std::vector<FlowerPart>>>::failure(species.error);
  const Outcome<FlowerSpecies> daisy = resolve_species(std::string("daisy"));
  // List order is painting order: the two main stems come first and the two flower heads last, so
  // the heads cover the stem ends.
  std::vector<std::vector<FlowerPart>> elements;
  const Point main_at{92, 62};
  const Point daisy_at{160, 104};
  elements.push_back({stem_part({{100, 205}, {98, 150}, {94, 100}, {92, 64}}, 2.4, 1.2)});
  elements.push_back({stem_part({{99, 170}, {125, 140}, {150, 118}, {159, 106}}, 1.4, 0.8)});
  // Leaves, bud, tendril and heads each have a named fork, so a change in how many numbers one of
  // them draws leaves the others as they were. The two leaves share a stream and depend on their
  // order.
  Rng leaves = root.fork("leaves");
  elements.push_back(build_foliage(leaves, {98, 150}, -2.5, 52, species.value->leaf, false));
  elements.push_back(build_foliage(leaves, {97, 128}, -0.55, 44, species.value->leaf, false));
  Rng bud = root.fork("bud");
  elements.push_back({stem_part({{96, 118}, {72, 100}, {54, 94}}, 1.1, 0.7)});
  elements.push_back(build_bud(bud, {54, 94}, -2.6, 20, 2));
  Rng tendril = root.fork("tendril");
  elements.push_back({build_tendril(tendril, {100, 182}, -0.2, 34)});
  elements.push_back({build_berry({42, 170}, 5, 0), build_berry({52, 176}, 4, 1), build_berry({45, 181}, 4.5, 0)});
  Rng main = root.fork("head");
  elements.push_back(build_flower(*species.value, main, main_at, 44, -kPi / 2, 28, 0).parts);
  Rng second = root.fork("daisy");
  elements.push_back(build_flower(*daisy.value, second, daisy_at, 26, -0.9, 18, 1).parts);
  return Outcome<std::vector<std::vector<FlowerPart>>>::success(std::move(elements));
}

/// The materials after --materials (comma-separated ids), else all thirteen.
Outcome<std::vector<const FloraMaterial*>> chosen_materials(const std::vector<std::string>& args) {
  // Collects pointers to the material table's entries, not copies; the list owns none of them.
  std::vector<const FloraMaterial*> out;
  const std::string list = option(args, "--materials", "");
  if (list.empty()) {
    for (const FloraMaterial& m : materials()) out.push_back(&m);
    return Outcome<std::vector<const FloraMaterial*>>::success(out);
  }
  std::stringstream items(list);
  // Swatches follow the order given, and an id named twice is drawn twice. One unknown id fails
  // the whole list.
  for (std::string id; std::getline(items, id, ',');) {
    const Outcome<const FloraMaterial*> m = resolve_material(id);
    if (!m.ok()) return Outcome<std::vector<const FloraMaterial*>>::failure(m.error);
    out.push_back(*m.value);
  }
  return Outcome<std::vector<const FloraMaterial*>>::success(out);
}

}  // namespace

int run_material_swatches(const std::vector<std::string>& args) {
  const Rng root(seed_option(args));
  // The plant is grown once and painted again for each material, so the swatches share their
  // geometry and differ only in paint and surface.
  const auto plant = grow_plant(option(args, "--species", "camellia"), root);
  if (!plant.ok()) return std::fprintf(stderr, "%s\n", plant.error.c_str()), 1;
  const Result<FloraPalette> palette = resolve_palette(option(args, "--palette", "garden"));
  if (!palette.has_value()) return std::fprintf(stderr, "%s\n", palette.error.c_str()), 1;
  const Result<PaletteInks> inks = PaletteInks::of(*palette);
  if (!inks.has_value()) return std::fprintf(stderr, "%s\n", inks.error.c_str()), 1;
  const double detail = std::strtod(option(args, "--detail", "1").c_str(), nullptr);
  const std::string surface_id = option(args, "--surface", "");

  const Outcome<std::vector<const FloraMaterial*>> chosen = chosen_materials(args);
  if (!chosen.ok()) return std::fprintf(stderr, "%s\n", chosen.error.c_str()), 1;
  const std::vector<const FloraMaterial*>& list = *chosen.value;
  // Fewer than five materials narrow the sheet, and the row count is rounded up: thirteen give 5
  // columns and (13 + 4) / 5 = 3 rows, two give 2 columns and 1 row.
  const int columns = std::min(kColumns, static_cast<int>(list.size()));
  const int rows = (static_cast<int>(list.size()) + columns - 1) / columns;
  FloraScene scene;
  scene.width = columns * kCell;
  scene.height = rows * (kCell + kCaption);
  scene.background = std::string("#ffffff");
  std::vector<Label> labels;
  for (std::size_t m = 0; m < list.size(); ++m) {
    const FloraMaterial& material = *list[m];
    // Looked up inside the loop because, without --surface, each material brings its own surface;
    // with the flag they all share one.
    const Result<FloraSurface> surface = resolve_surface(surface_id.empty() ? material.surface : surface_id);
    if (!surface.has_value()) return std::fprintf(stderr, "%s\n", surface.error.c_str()), 1;
    const double x = static_cast<double>(m % columns) * kCell;
    // In a sheet of five columns, index 7 lands in column 2 of row 1, at x = 420 and y = 226.
    const double y = static_cast<double>(m / columns) * (kCell + kCaption);
    labels.push_back({x + 4, y + 11, material.name + " · " + material.korean + " (" + surface->name + ")"});
    std::vector<SceneOp> cell;
    // A surface without a background adds no fill, and the sheet's white shows through.
    if (surface->background) cell.push_back(SceneOp::fill({box(0, 0, kCell, kCell)}, *surface->background));
    for (std::size_t e = 0; e < plant.value->size(); ++e) {
      const std::vector<FlowerPart>& parts = (*plant.value)[e];
      for (std::size_t k = 0; k < parts.size(); ++k) {
        // The fork name holds the element and part indices but not the material, so a part gets
        // the same random stream in every swatch. The first part of the third element uses
        // "paint2.0.0".
        PaintContext context{root.fork("paint" + std::to_string(e) + ".0." + std::to_string(k)), &*inks.value, detail,
                             surface->base};
        for (SceneOp& op : material.paint(parts[k], context)) cell.push_back(std::move(op));
      }
    }
    SceneOp placed = SceneOp::group(std::move(cell));
    // The clip is in the cell's own units, like the ops it holds, and keeps paint that runs over
    // the edge out of neighbouring swatches. The matrix then moves the group to its column and
    // below its caption.
    placed.clip = std::vector<Subpath>{box(0, 0, kCell, kCell)};
    placed.matrix = std::array<double, 6>{1, 0, 0, 1, x, y + kCaption};
    scene.ops.push_back(std::move(placed));
  }
  SvgOptions options;
  options.title = "One plant in the thirteen materials (detail " + js_number_text(detail) + ")";
  return write_output(args, with_labels(to_svg(scene, options), labels));
}

}  // namespace quillora::flora::cli
