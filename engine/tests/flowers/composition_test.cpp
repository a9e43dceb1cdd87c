/*
 * Checks how a named composition and a canvas size become a plan of seeds, region, wrapping and
 * symmetry, and how replicate_elements turns grown elements into the copies that are drawn. The
 * first tests plan through a helper that lends plan_composition the test's own generator, so the
 * draws a composition makes can be seen from outside. The last two build their plans by hand,
 * which tests the copying apart from the planning. The helper's canvas is 600 by 400 by default,
 * and the expected coordinates follow from that size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flowers/composition.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {
namespace {

// The result is dereferenced without a check, so this suits known ids only; the test of an unknown
// id calls plan_composition itself. The generator is passed by address and keeps advancing, so
// plans made one after another from the same Rng depend on their order.
CompositionPlan plan(const std::string& id, Rng& rng, std::vector<Rect> exclude = {}, double pad = 0,
                     std::optional<double> thickness = std::nullopt, double width = 600, double height = 400) {
  CompositionOptions o;
  o.width = width;
  o.height = height;
  o.rng = &rng;
  o.exclude = std::move(exclude);
  o.pad = pad;
  o.thickness = thickness;
  return *plan_composition(id, o).value;
}

TEST(FloraComposition, EveryIdPlansAndUnknownFails) {
  const struct {
    const char* id;
    std::size_t seeds;
    bool wrap_x, wrap_y;
    int draws;
  } rows[] = {
      {"panel", 2, false, false, 2},  {"margin", 2, false, false, 0}, {"marginRight", 2, false, false, 0},
      {"corner", 2, false, false, 0}, {"frame", 4, false, false, 0},  {"header", 1, false, false, 0},
      {"footer", 1, false, false, 0}, {"band", 1, true, false, 0},    {"wreath", 2, false, false, 0},
      {"rosette", 1, false, false, 1}, {"tile", 2, true, true, 2},    {"arch", 3, false, false, 0},
      {"bouquet", 5, false, false, 0}, {"specimen", 1, false, false, 0}, {"emblem", 0, false, false, 0},
      {"scatter", 0, false, false, 0},
  };
  // Fails when a composition is added or removed without a matching row here.
  ASSERT_EQ(composition_names().size(), std::size(rows));
  for (const auto& row : rows) {
    Rng rng(4.0);
    Rng shadow(4.0);
    const CompositionPlan p = plan(row.id, rng);
    EXPECT_EQ(p.seeds.size(), row.seeds) << row.id;
    EXPECT_EQ(p.wrap_x, row.wrap_x) << row.id;
    EXPECT_EQ(p.wrap_y, row.wrap_y) << row.id;
    // The shadow starts from the same seed and is advanced by the expected number of draws, so
    // equal states confirm the count. One draw more or less in a composition would shift the
    // random numbers that follow it, and with them the drawing of a given seed.
    for (int i = 0; i < row.draws; ++i) shadow.next();
    EXPECT_EQ(rng.state(), shadow.state()) << row.id;
  }
  Rng rng(1.0);
  CompositionOptions o;
  o.width = 100;
  o.height = 100;
  o.rng = &rng;
  const Outcome<CompositionPlan> bad = plan_composition("spiral", o);
  ASSERT_FALSE(bad.ok());
  // rfind from position 0 can match only at the start, so this pins the beginning of the message
  // and leaves the rest of the names open.
  EXPECT_EQ(bad.error.rfind("flora: unknown composition \"spiral\". Known: panel, margin, marginRight, corner", 0), 0u);
}

TEST(FloraComposition, PlansAndTheirFlags) {
  Rng rng(9.0);
  const CompositionPlan specimen = plan("specimen", rng);
  EXPECT_TRUE(specimen.seeds[0].crown);
  EXPECT_EQ(specimen.density, 0.55);
  const CompositionPlan scatter = plan("scatter", rng);
  EXPECT_TRUE(scatter.scattered);
  EXPECT_EQ(scatter.density, 0.8);
  EXPECT_TRUE(plan("emblem", rng).emblem);
  const CompositionPlan rosette = plan("rosette", rng);
  ASSERT_TRUE(rosette.symmetry);
  // The count must be even because the copies come in mirrored pairs; with the range below that
  // leaves 6, 8, 10 or 12.
  EXPECT_EQ(rosette.symmetry->count % 2, 0);
  EXPECT_GE(rosette.symmetry->count, 6);
  EXPECT_LE(rosette.symmetry->count, 12);
  EXPECT_EQ(rosette.symmetry->center, (Point{300, 200}));
  EXPECT_EQ(rosette.scale, 0.8);
  // The panel's seeds stand on the bottom margin, the left one in its band of the width.
  Rng panel_rng(2.0);
  const CompositionPlan panel = plan("panel", panel_rng);
  // The margin is 0.02 · 400 = 8, so the seed stands at 400 - 12 = 388. Its x then lies from 108
  // up to, but not including, 192.
  EXPECT_EQ(panel.seeds[0].at.y, 400 - 1.5 * 8);
  EXPECT_GE(panel.seeds[0].at.x, 0.18 * 600);
  EXPECT_LT(panel.seeds[0].at.x, 0.32 * 600);
  EXPECT_EQ(panel.seeds[1].length, 0.72);
}

TEST(FloraComposition, RegionsByShape) {
  Rng rng(3.0);
  const double m = 8;  // 0.02 · min(600, 400)
  // Points are picked on both sides of the shapes. x = 4 falls in the 8-unit margin of the panel
  // and the corner, while the tile has no margin and takes even (0, 0).
  const struct {
    const char* id;
    double x, y;
    bool inside;
  } rows[] = {
      {"panel", 300, 200, true},      {"panel", 4, 200, false},
      {"margin", 100, 200, true},     {"margin", 400, 200, false},   // T = max(180, 300) = 300
      {"marginRight", 500, 200, true}, {"marginRight", 200, 200, false},
      {"corner", 100, 100, true},     {"corner", 250, 250, false},   {"corner", 4, 100, false},
      {"frame", 300, 20, true},       {"frame", 300, 200, false},
      {"header", 300, 40, true},      {"header", 300, 200, false},
      {"footer", 300, 360, true},     {"footer", 300, 40, false},
      {"wreath", 300, 20, true},      {"wreath", 300, 200, false},
      {"arch", 300, 300, true},       {"arch", 20, 20, false},       {"arch", 300, 12, true},
      {"bouquet", 300, 150, true},    {"bouquet", 20, 380, false},
      {"tile", 0, 0, true},
  };
  for (const auto& row : rows) {
    // The generator runs on from row to row, so the answers have to hold whatever the plans draw.
    const CompositionPlan p = plan(row.id, rng);
    EXPECT_EQ(p.region.contains(row.x, row.y), row.inside) << row.id << " " << row.x << "," << row.y;
  }
  // The corner triangle: x + y < 1.32·C inside the square of side C = 300.
  const CompositionPlan corner = plan("corner", rng);
  // The limit is x + y < 396. This point is (9, 386) with a sum of 395, so it is in; (200, 200)
  // sums to 400 and is out.
  EXPECT_TRUE(corner.region.contains(m + 1, 1.32 * 300 - m - 2));
  EXPECT_FALSE(corner.region.contains(200, 200));
  // The bounds are the whole square, wider than the triangle that contains accepts.
  EXPECT_EQ(corner.region.bounds(), (Bounds{0, 0, 300, 300}));
  // A given thickness sets the strip.
  EXPECT_FALSE(plan("margin", rng, {}, 0, 50.0).region.contains(100, 200));
}

TEST(FloraComposition, KeepOutActsExceptOnRosetteTileAndEmblem) {
  // Covers far more than the canvas, so a plan that honours it has no room left and contains can
  // be true only where the keep-out is ignored.
  const std::vector<Rect> everything{{-1000, -1000, 3000, 3000}};
  const struct {
    const char* id;
    double x, y;
    bool kept;
  } rows[] = {{"panel", 300, 200, false}, {"band", 300, 200, false}, {"tile", 300, 200, true},
              {"emblem", 300, 200, true},  {"rosette", 330, 195, true}};
  for (const auto& row : rows) {
    Rng rng(5.0);
    EXPECT_EQ(plan(row.id, rng, everything).region.contains(row.x, row.y), row.kept) << row.id;
  }
  Rng rng(5.0);
  const CompositionPlan padded = plan("panel", rng, {{300, 100, 50, 50}}, 10);
  // The pad moves the left edge from 300 to 290, so 291 is kept out and 289 is free.
  EXPECT_FALSE(padded.region.contains(291, 120));
  EXPECT_TRUE(padded.region.contains(289, 120));
}

GardenElement element_with(Polyline outline, Point origin) {
  GardenElement e;
  FlowerPart part;
  part.kind = "leaf";
  part.outline = std::move(outline);
  // Reads the part's own outline, because the argument has been moved from. The outline must not
  // be empty, since front and back need a point.
  part.axis = {part.outline.front(), part.outline.back()};
  e.parts.push_back(part);
  e.origin = origin;
  return e;
}

TEST(FloraComposition, RadialSymmetryFillsTheCircleWithMirroredPairs) {
  // Even copies are turned by copy · 45° about (50, 50), and each odd one mirrors the copy before
  // it. The offset (10, -5) becomes (10, 5) in copy 1, and (5, 10) after the quarter turn of copy
  // 2.
  CompositionPlan p{rect_region(0, 0, 100, 100), {}, false, false, RadialSymmetry{8, {50, 50}}, 1, 1, false, false};
  const std::vector<ElementCopy> copies = replicate_elements({element_with({{60, 45}, {70, 45}}, {60, 45})}, p, 100, 100);
  ASSERT_EQ(copies.size(), 8u);
  const struct {
    int copy;
    double x, y;
  } rows[] = {{0, 60, 45}, {1, 60, 55}, {2, 55, 60}, {3, 45, 60}, {4, 40, 55}, {6, 45, 40}};
  for (const auto& row : rows) {
    EXPECT_EQ(copies[row.copy].copy, row.copy);
    EXPECT_NEAR(copies[row.copy].e.parts[0].outline[0].x, row.x, 1e-9) << row.copy;
    EXPECT_NEAR(copies[row.copy].e.parts[0].outline[0].y, row.y, 1e-9) << row.copy;
    // The origin has to turn and mirror together with the outline.
    EXPECT_NEAR(copies[row.copy].e.origin.x, row.x, 1e-9) << row.copy;
  }
}

TEST(FloraComposition, WrappedElementsCrossingAnEdgeAreDrawnAgain) {
  const CompositionPlan band{rect_region(0, 0, 200, 50), {}, true, false, std::nullopt, 1, 1, false, false};
  const CompositionPlan tile{rect_region(0, 0, 200, 50), {}, true, true, std::nullopt, 1, 1, false, false};
  // Shifts are listed in the order of the copies, the unshifted one first. An outline that reaches
  // x = 210 on a width of 200 is repeated 200 to the left. The last one crosses both side edges
  // and the bottom, which gives three x shifts times two y shifts, six copies. The band does not
  // wrap in y, so an outline reaching up to -10 stays single.
  const struct {
    const CompositionPlan* plan;
    Polyline outline;
    std::vector<Point> shifts;
  } rows[] = {
      {&band, {{190, 10}, {210, 12}}, {{0, 0}, {-200, 0}}},
      {&band, {{-5, 10}, {20, 12}}, {{0, 0}, {200, 0}}},
      {&band, {{50, -10}, {60, 12}}, {{0, 0}}},
      {&tile, {{-5, -5}, {20, 12}}, {{0, 0}, {0, 50}, {200, 0}, {200, 50}}},
      {&tile, {{-5, 10}, {205, 60}}, {{0, 0}, {0, -50}, {200, 0}, {200, -50}, {-200, 0}, {-200, -50}}},
  };
  for (const auto& row : rows) {
    const std::vector<ElementCopy> copies = replicate_elements({element_with(row.outline, {1, 1})}, *row.plan, 200, 50);
    ASSERT_EQ(copies.size(), row.shifts.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
      EXPECT_EQ(copies[i].copy, static_cast<int>(i));
      // Whole-number shifts add exactly in a double, so no tolerance is needed as it is for the
      // turned copies.
      EXPECT_EQ(copies[i].e.parts[0].outline[0].x, row.outline[0].x + row.shifts[i].x);
      EXPECT_EQ(copies[i].e.parts[0].outline[0].y, row.outline[0].y + row.shifts[i].y);
    }
  }
  const CompositionPlan none{rect_region(0, 0, 200, 50), {}, false, false, std::nullopt, 1, 1, false, false};
  EXPECT_EQ(replicate_elements({element_with({{190, 10}, {210, 12}}, {1, 1})}, none, 200, 50).size(), 1u);
}

}  // namespace
}  // namespace quillora::flora
