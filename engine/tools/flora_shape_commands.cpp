// quillora-flora flowers | foliage | field: the builders' shapes in a flat
// debug paint (one tone of the palette's ink per part, darker or lighter by
// its shade), written by the engine's SVG writer, for looking at geometry.
//
//   flowers [--seed S] [--tilts 0,45,80] [--species rose,lily] [--detail D] [--palette ID] [--out FILE]
//   foliage [--seed S] [--palette ID] [--out FILE]
//   field [--composition band] [--width W] [--height H] [--cell C] [--stamp x,y,r]... [--out FILE]

#include "tools/flora_shape_commands.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include "flowers/composition.hpp"
#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/js_number.hpp"
#include "flowers/palettes.hpp"
#include "flowers/random.hpp"
#include "flowers/space_field.hpp"
#include "flowers/species.hpp"
#include "flowers/sprays.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_commands.hpp"
#include "tools/flora_debug_paint.hpp"

namespace quillora::flora::cli {

namespace {

const std::string kPaper = "#fbf8f1";

// Keeps empty pieces between commas, so "a,,b" gives three entries; an empty text gives none.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string item; std::getline(s, item, ',');) out.push_back(item);
  return out;
}

/// The inks of --palette (a table id or "#rrggbb"), "garden" by default.
std::optional<PaletteInks> inks_option(const std::vector<std::string>& args) {
  // Resolving the palette and mixing its inks can each fail. Either way the reason is printed
  // here, and callers only have to return 1 on an empty result.
  const Result<FloraPalette> palette = resolve_palette(option(args, "--palette", "garden"));
  if (!palette.has_value()) {
    std::fprintf(stderr, "%s\n", palette.error.c_str());
    return std::nullopt;
  }
  Result<PaletteInks> inks = PaletteInks::of(*palette.value);
  if (!inks.has_value()) {
    std::fprintf(stderr, "%s\n", inks.error.c_str());
    return std::nullopt;
  }
  return std::move(*inks.value);
}

FloraScene paper(double width, double height) {
  FloraScene scene;
  scene.width = width;
  scene.height = height;
  scene.background = kPaper;
  return scene;
}

int write_scene(const std::vector<std::string>& args, const FloraScene& scene, const std::string& title,
                const std::vector<Label>& labels) {
  SvgOptions options;
  options.title = title;
  return write_output(args, with_labels(to_svg(scene, options), labels));
}

}  // namespace

// Draws a table with one row per species and one column per tilt. The scene and the captions are
// filled side by side, since the captions are added only after the scene has become SVG text.
int run_flowers(const std::vector<std::string>& args) {
  std::vector<double> tilts;
  for (const std::string& t : split(option(args, "--tilts", "0,45,80"))) tilts.push_back(std::strtod(t.c_str(), nullptr));
  std::vector<std::string> ids = species_names();
  if (const std::string chosen = option(args, "--species", ""); !chosen.empty()) ids = split(chosen);
  const double detail = std::strtod(option(args, "--detail", "1").c_str(), nullptr);
  const std::optional<PaletteInks> inks = inks_option(args);
  if (!inks) return 1;
  // The paint holds a reference to `inks`, which has to live until the last part is painted.
  const DebugPaint paint(*inks);
  const Rng root(seed_option(args));
  const double cell = 120;
  // The extra 90 units are a left margin for the species names: three tilts and two species give a
  // paper of 450 by 240.
  FloraScene scene = paper(cell * static_cast<double>(tilts.size()) + 90, cell * static_cast<double>(ids.size()));
  std::vector<Label> labels;
  for (std::size_t col = 0; col < tilts.size(); ++col)
    labels.push_back({90 + cell * static_cast<double>(col) + 4, 10, "tilt " + js_number_text(tilts[col])});
  for (std::size_t row = 0; row < ids.size(); ++row) {
    // An unknown id stops the command here, and the rows already painted are dropped with the
    // scene.
    const Outcome<FlowerSpecies> species = resolve_species(ids[row]);
    if (!species.ok()) {
      std::fprintf(stderr, "%s\n", species.error.c_str());
      return 1;
    }
    labels.push_back({4, cell * static_cast<double>(row) + cell / 2, ids[row]});
    for (std::size_t col = 0; col < tilts.size(); ++col) {
      // The fork is named after species and tilt, not after row and column, so a head keeps its
      // shape whichever other species or tilts are asked for.
      Rng rng = root.fork(ids[row] + "/" + js_number_text(tilts[col]));
      // The centre of the cell: row 0 and column 1 give x = 90 + 120 * 1.5 = 270 and y = 60.
      const Point centre{90 + cell * (static_cast<double>(col) + 0.5), cell * (static_cast<double>(row) + 0.5)};
      const Flower head = build_flower(*species.value, rng, centre, 0.4 * cell, -kPi / 2, tilts[col], 0, detail);
      // Runs straight down from the head's anchor to the cell's lower edge, and is painted before
      // the head so that the head covers its top.
      paint.part(stem_part({head.anchor, {head.anchor.x, cell * (static_cast<double>(row) + 1)}}, 1.5, 1), scene.ops);
      paint.parts(head.parts, scene.ops);
    }
  }
  return write_scene(args, scene, "Flower heads by species and tilt", labels);
}

int run_foliage(const std::vector<std::string>& args) {
  const std::optional<PaletteInks> inks = inks_option(args);
  if (!inks) return 1;
  const DebugPaint paint(*inks);
  const Rng root(seed_option(args));
  // The loop over these names and the paper's width both count on twelve entries, one column each;
  // a new kind needs all three changed.
  static const char* const kinds[] = {"ovate", "lance", "serrate", "heart", "lobed", "spatulate",
                                      "strap", "palmate", "ivy",    "ginkgo", "fern", "feather"};
  const double cell = 110;
  // The paper is 1320 by 528. The vertical positions below are multiples of the same cell, so
  // changing the cell moves the rows along with the paper.
  FloraScene scene = paper(cell * 12, cell * 4.8);
  std::vector<Label> labels;
  for (int i = 0; i < 12; ++i) {
    Rng rng = root.fork(std::string("leaf/") + kinds[i]);
    labels.push_back({cell * i + 4, 12, kinds[i]});
    paint.parts(build_foliage(rng, {cell * (i + 0.5), cell - 6}, -kPi / 2, 55, kinds[i], true), scene.ops);
  }
  const std::vector<std::string>& sprays = spray_names();
  for (std::size_t i = 0; i < sprays.size(); ++i) {
    Rng rng = root.fork("spray/" + sprays[i]);
    // Spreads nine sprays over the twelve columns, one every 110 * 12 / 9 = 146.7 units, the first
    // at x = 73.3. A tenth name would land at 1393, beyond the paper's 1320, so the 9 has to
    // follow the length of the list.
    const double x = cell * (static_cast<double>(i) + 0.5) * 12 / 9;
    labels.push_back({x - 30, 2.4 * cell - 4, sprays[i]});
    paint.parts(build_spray(sprays[i], rng, {x, 2.4 * cell - 14}, -kPi / 2, 80, 0), scene.ops);
  }
  // With y growing downwards these angles point right, down and left. The labels in angle_names go
  // by the same index.
  const double angles[] = {0, kPi / 2, kPi};
  const char* const angle_names[] = {"0", "\u03c0/2", "\u03c0"};
  for (int i = 0; i < 3; ++i) {
    Rng rng = root.fork("wisteria/" + std::to_string(i));
    labels.push_back({cell * (2 * i + 0.2), 2.6 * cell, std::string("wisteria at ") + angle_names[i]});
    paint.parts(build_spray("wisteria", rng, {cell * (2 * i + 1), 2.6 * cell + 8}, angles[i], 80, 2), scene.ops);
  }
  // Bud, tendril and berries draw from one stream in turn, so swapping or adding a call changes
  // the shapes after it.
  Rng small = root.fork("small");
  labels.push_back({cell * 6.6, 3.6 * cell + 12, "bud, tendril, berries"});
  paint.parts(build_bud(small, {cell * 7, 3.6 * cell}, -kPi / 2, 40, 1), scene.ops);
  paint.part(build_tendril(small, {cell * 8.5, 3.6 * cell}, -kPi / 2, 50), scene.ops);
  paint.parts(build_spray("berries", small, {cell * 10, 4.6 * cell}, -kPi / 2, 90, 0), scene.ops);
  return write_scene(args, scene, "Leaves, sprays, wisteria at three angles, bud, tendril and berries", labels);
}

namespace {

/// The heatmap colour of a free distance f (0 or less: covered) against `limit`.
std::string heat(double f, double limit) {
  // Covered cells return early, so the square root below is taken of a positive distance only.
  if (f <= 0) return "#200000";
  // 32 steps, so neighbouring cells share colours and their rectangles one path.
  const double t = std::round(32 * std::min(1.0, std::sqrt(f / limit))) / 32;
  // Room for "#rrggbb" and its terminator; t stays within 0 to 1, so no channel needs a third
  // digit. With a limit of 90, a distance of 10 gives round(32 * 0.333) / 32 = 11 / 32 and the
  // colour "#576fa7".
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(255 * t), static_cast<int>(60 + 150 * t),
                static_cast<int>(255 * (1 - t)));
  return out;
}

}  // namespace

// Plans a composition, stamps discs into its free-space field and paints what each cell has left
// as a heatmap. Stamping has to be finished before the cells are read, because the colours come
// from the field as it then stands.
int run_field(const std::vector<std::string>& args) {
  const double width = std::strtod(option(args, "--width", "360").c_str(), nullptr);
  const double height = std::strtod(option(args, "--height", "120").c_str(), nullptr);
  const double cell = std::strtod(option(args, "--cell", "3").c_str(), nullptr);
  // The same fork name as in grow_request, so a seed starts the planner on the same random stream
  // in both.
  Rng rng = Rng(seed_option(args)).fork("plan");
  CompositionOptions o;
  o.width = width;
  o.height = height;
  o.rng = &rng;
  const std::string composition = option(args, "--composition", "band");
  const Outcome<CompositionPlan> plan = plan_composition(composition, o);
  if (!plan.ok()) {
    std::fprintf(stderr, "%s\n", plan.error.c_str());
    return 1;
  }
  SpaceField field(plan.value->region, cell, {plan.value->wrap_x, plan.value->wrap_y});
  bool stamped = false;
  // Walks all the arguments because --stamp can be repeated. An entry without exactly three pieces
  // ends the command with 2 and no message.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--stamp") continue;
    const std::vector<std::string> v = split(args[i + 1]);
    if (v.size() != 3) return 2;
    field.stamp_disc(std::strtod(v[0].c_str(), nullptr), std::strtod(v[1].c_str(), nullptr),
                     std::strtod(v[2].c_str(), nullptr));
    stamped = true;
  }
  // At the default 360 by 120 the disc has its centre at (355, 60) and a radius of 24, so it
  // reaches 19 units past the edge and shows what wrapping does with the overhang.
  if (!stamped) field.stamp_disc(width - 5, height / 2, 0.2 * height);  // a disc at the right edge
  // One limit for the whole field, so equal colours mean equal steps of free distance everywhere
  // in the drawing.
  const double limit = 0.25 * std::max(field.width, field.height);
  // Each row's runs of one colour become one rectangle, collected by colour
  // (std::map: the colours come out in one order on every machine). The
  // rectangles overlap their right and lower neighbours by a tenth so that
  // no paper shows through the seams.
  std::map<std::string, std::vector<Subpath>> by_colour;
  for (int r = 0; r < field.rows; ++r) {
    int c = 0;
    while (c < field.cols) {
      // Cells are stored row after row, so the index is row times columns plus column. Grey marks
      // cells outside the region, whatever distance they hold.
      const auto colour_at = [&](int col) {
        const std::size_t i = static_cast<std::size_t>(r) * field.cols + col;
        return field.inside[i] ? heat(field.free[i], limit) : std::string("#808080");
      };
      const std::string colour = colour_at(c);
      // `end` is one past the run's last cell. Starting at c + 1 makes each run at least one cell
      // long, so the outer loop always moves on.
      int end = c + 1;
      while (end < field.cols && colour_at(end) == colour) ++end;
      const double x = field.x0 + c * field.cell;
      const double y = field.y0 + r * field.cell;
      // A run over columns 4 to 9 with cells of 3 has end = 10 and a width of 6 * 3 + 0.1 = 18.1.
      const double w = (end - c) * field.cell + 0.1;
      const double h = field.cell + 0.1;
      by_colour[colour].push_back({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true, false});
      c = end;
    }
  }
  FloraScene scene = paper(width, height);
  // One fill for each colour, however many runs it has. The boxes are moved out of the map, which
  // is not read again.
  for (auto& [colour, boxes] : by_colour) scene.ops.push_back(SceneOp::fill(std::move(boxes), colour));
  return write_scene(args, scene, "Free-space field of the " + composition + " composition", {});
}

}  // namespace quillora::flora::cli
