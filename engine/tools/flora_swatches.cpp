// `quillora-flora swatches`: every palette's ramps (the bloom colours, then
// leaf, stem, heart and gold), a palette made from a colour drawn from the
// seed, and the nine surfaces, as one SVG to look at.

#include <cstdio>

#include "flowers/palettes.hpp"
#include "flowers/random.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_commands.hpp"

namespace quillora::flora::cli {

namespace {

constexpr double kCell = 6;
constexpr double kRow = 8;
// Room for one ramp's full run of cells plus a gap of 24 before the next column.
constexpr double kColumnWidth = TonalRamp::kSteps * kCell + 24;
constexpr double kMargin = 12;

Subpath box(double x, double y, double w, double h) {
  return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true, false};
}

/// One palette as a group of ramp rows placed at (x, y); its height.
double palette_rows(const PaletteInks& inks, double x, double y, std::vector<SceneOp>& ops) {
  // These point into `inks`, so they are good only while the caller's `inks` lives; bloom ramps go
  // first, the four fixed ones below them.
  std::vector<const TonalRamp*> ramps;
  for (int v = 0; v < static_cast<int>(inks.raw().blooms.size()); ++v) ramps.push_back(&inks.bloom(v));
  for (const TonalRamp* r : {&inks.leaf(), &inks.stem(), &inks.heart(), &inks.gold()}) ramps.push_back(r);
  std::vector<SceneOp> rows;
  // Cells are laid out from the group's own origin: step 3 of ramp 2 has its corner at (18, 16).
  for (std::size_t r = 0; r < ramps.size(); ++r)
    for (int s = 0; s < TonalRamp::kSteps; ++s)
      rows.push_back(SceneOp::fill({box(s * kCell, static_cast<double>(r) * kRow, kCell, kRow)}, ramps[r]->steps()[s]));
  SceneOp group = SceneOp::group(std::move(rows));
  // Identity scale with a shift to (x, y), which moves the whole block without touching its cells.
  group.matrix = std::array<double, 6>{1, 0, 0, 1, x, y};
  ops.push_back(std::move(group));
  // Three blooms and the four fixed ramps make 7 rows, so 56.
  return static_cast<double>(ramps.size()) * kRow;
}

}  // namespace

int run_swatches(const std::vector<std::string>& args) {
  // The same seed gives the same colour as long as the three draws keep their order.
  Rng rng = Rng(seed_option(args)).fork("swatch");
  const double r = rng.next();
  const double g = rng.next();
  const double b = rng.next();
  const std::string drawn = to_hex({r, g, b});

  std::vector<const FloraPalette*> list;
  for (const NamedPalette& p : palettes()) list.push_back(&p.palette);
  const Result<FloraPalette> own = palette_from(drawn);
  if (!own.has_value()) return std::fprintf(stderr, "%s\n", own.error.c_str()), 1;
  // The list holds pointers, so `own` has to stay alive until the drawing loop is done.
  list.push_back(&*own.value);

  FloraScene scene;
  // Rounds up, so an odd count puts the extra palette on the left: 7 split into 4 and 3.
  const std::size_t per_column = (list.size() + 1) / 2;
  double column_height[2] = {kMargin, kMargin};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Result<PaletteInks> inks = PaletteInks::of(*list[i]);
    if (!inks.has_value()) return std::fprintf(stderr, "%s\n", inks.error.c_str()), 1;
    const std::size_t column = i < per_column ? 0 : 1;
    // The column's height so far is the next palette's top: a 56-high block starting at 12 puts
    // the next at 80, after a gap of 12.
    column_height[column] +=
        palette_rows(*inks, kMargin + column * kColumnWidth, column_height[column], scene.ops) + kRow * 1.5;
  }
  double y = std::max(column_height[0], column_height[1]) + kRow;
  const double tile = 44;
  double x = kMargin;
  for (const FloraSurface& s : surfaces()) {
    // A surface with no background gets a thin grey outline, so its tile still shows.
    if (s.background) scene.ops.push_back(SceneOp::fill({box(x, y, tile, tile)}, *s.background));
    else scene.ops.push_back(SceneOp::stroke({box(x, y, tile, tile)}, std::string("#888888"), 0.5));
    scene.ops.push_back(SceneOp::fill({box(x + tile / 3, y + tile / 3, tile / 3, tile / 3)}, s.base));
    x += tile + 10;
  }
  // Whichever is wider, the two columns or the row of tiles, sets the width.
  scene.width = std::max(2 * kColumnWidth + kMargin, x + kMargin);
  scene.height = y + tile + kMargin;
  scene.background = std::string("#ffffff");
  SvgOptions options;
  options.title = "Flower palettes and surfaces (drawn ink " + drawn + ")";
  return write_output(args, to_svg(scene, options));
}

}  // namespace quillora::flora::cli
