/*
 * Checks the rules a grown garden keeps whatever its composition: repeatability, numbering,
 * layers, parents, density limits, excluded areas and an end to growth. Most tests go through the
 * fixture's grow(), which plans a composition first; the later ones fill GardenOptions directly to
 * control seeds, keep-outs and odd numbers. Several tests pair the checked case with a control
 * run, so that a garden that is empty or ignores an option cannot pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flowers/garden.hpp"
#include "flowers/random.hpp"
#include "garden_fixture.hpp"
#include "part_checks.hpp"

namespace quillora::flora {
namespace {

using testing::count_type;
using testing::finite_part;
using testing::GardenSetup;
using testing::grow;
using testing::same_elements;
using testing::strictly_inside;

// Two runs of one setup must agree element by element, for six compositions and with an excluded
// rectangle in place.
TEST(FloraGarden, SameOptionsGiveTheSameGarden) {
  for (const char* composition : {"panel", "margin", "tile", "rosette", "specimen", "scatter"}) {
    GardenSetup s;
    s.composition = composition;
    s.seed = 7;
    s.exclude = {{150, 100, 160, 60}};
    const GrownGarden a = grow(s);
    const GrownGarden b = grow(s);
    ASSERT_FALSE(a.elements.empty()) << composition;
    EXPECT_TRUE(same_elements(a.elements, b.elements)) << composition;
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      // Parents are stored as indexes, so an id has to equal its position in the list.
      EXPECT_EQ(a.elements[i].id, static_cast<int>(i)) << composition;
      if (i > 0) {
        // Births rise strictly, so no two elements share one and list order is growth order.
        EXPECT_GT(a.elements[i].born, a.elements[i - 1].born) << composition;
      }
      EXPECT_LT(a.elements[i].parent, static_cast<int>(i)) << composition;  // parents grow first
    }
    // Another seed must change the garden; otherwise the equality above would also hold for a
    // generator that is ignored.
    s.seed = 8;
    EXPECT_FALSE(same_elements(a.elements, grow(s).elements)) << composition;
  }
}

TEST(FloraGarden, FreeGrowthMakesEveryKindOfElement) {
  GardenSetup s;
  // A larger canvas than the default, leaving room for all the kinds of element expected below.
  s.width = 900;
  s.height = 600;
  s.seed = 3;
  const GrownGarden g = grow(s);
  for (const char* type : {"stem", "bloom", "leaf", "spray"}) EXPECT_GT(count_type(g.elements, type), 0) << type;
  // Buds and tendrils are counted together, so either kind alone is enough.
  EXPECT_GT(count_type(g.elements, "bud") + count_type(g.elements, "tendril"), 0);
  for (const GardenElement& e : g.elements) {
    // Stems lie on layer 1, leaves and tendrils on 2, sprays on 3, blooms and buds on 4.
    const int layer = e.type == "stem" ? 1 : e.type == "spray" ? 3 : (e.type == "bloom" || e.type == "bud") ? 4 : 2;
    EXPECT_EQ(e.layer, layer) << e.type;
    for (const FlowerPart& p : e.parts) EXPECT_TRUE(finite_part(p)) << e.type;
    // Blooms and sprays hang on a branch; leaves, buds and tendrils on a stem.
    if (e.type != "stem") {
      ASSERT_GE(e.parent, 0) << e.type;
      EXPECT_EQ(g.elements[static_cast<std::size_t>(e.parent)].type, "stem") << e.type;
    }
  }
}

TEST(FloraGarden, DensityIsClampedForCounts) {
  // Leaf spacing takes the density as given, so a panel compares low
  // densities (spacing at its floor either way) and a scattered plan (no
  // leaves) the high ones. The scattered plan's own density is 0.8: 2 is 1.6.
  const struct {
    const char* composition;
    double density;
    double counts_as;
  } rows[] = {
      {"panel", 0, 0.1}, {"panel", -2, 0.1}, {"scatter", 0, 0.1}, {"scatter", 5, 2}, {"scatter", 1e9, 2},
  };
  for (const auto& row : rows) {
    GardenSetup s;
    s.composition = row.composition;
    s.seed = 5;
    s.density = row.density;
    const GrownGarden given = grow(s);
    s.density = row.counts_as;
    const GrownGarden clamped = grow(s);
    EXPECT_TRUE(same_elements(given.elements, clamped.elements)) << row.composition << " " << row.density;
  }
  // Inside the limits density must still matter, or the equalities above would prove nothing.
  GardenSetup s;
  s.composition = "scatter";
  s.density = 0.1;
  const int sparse = count_type(grow(s).elements, "bloom");
  s.density = 2;
  EXPECT_GT(count_type(grow(s).elements, "bloom"), sparse);
}

TEST(FloraGarden, NoGrownPointInsideAnExcludeRectangle) {
  for (const char* composition : {"panel", "margin", "tile", "rosette"}) {
    int elements = 0;
    for (int seed = 1; seed <= 50; ++seed) {
      GardenSetup s;
      s.composition = composition;
      s.seed = seed;
      s.width = 420;
      s.height = 320;
      // The third rectangle shifts with the seed, from x = 280 to 286, so growth meets its edge at
      // varying places.
      s.exclude = {{120, 60, 200, 50}, {30, 200, 150, 40}, {280.0 + seed % 7, 150, 90, 110}};
      const GrownGarden g = grow(s);
      elements += static_cast<int>(g.elements.size());
      for (const GardenElement& e : g.elements)
        for (const FlowerPart& part : e.parts) {
          // Clusters hold outlines of their own, so they are checked along with the part's
          // outline. The test looks at the points, not at the segments between them.
          std::vector<Polyline> shapes{part.outline};
          if (part.cluster) shapes.insert(shapes.end(), part.cluster->begin(), part.cluster->end());
          for (const Polyline& shape : shapes)
            for (const Point& p : shape)
              for (const Rect& r : s.exclude)
                ASSERT_FALSE(strictly_inside(r, p))
                    << composition << " seed " << seed << " " << e.type << " " << part.kind << " at " << p.x << ","
                    << p.y;
        }
    }
    // More than 500 elements over the 50 seeds, ten per garden on average, so the point checks
    // cannot pass on empty gardens.
    EXPECT_GT(elements, 50 * 10) << composition;
  }
}

TEST(FloraGarden, EmblemIsTwoLeavesAndABloom) {
  for (const double seed : {1.0, 2.0, 3.0}) {
    GardenSetup s;
    s.composition = "emblem";
    s.seed = seed;
    const GrownGarden g = grow(s);
    ASSERT_EQ(g.elements.size(), 3u);
    EXPECT_EQ(g.elements[0].type, "leaf");
    EXPECT_EQ(g.elements[1].type, "leaf");
    EXPECT_EQ(g.elements[2].type, "bloom");
    // Both leaves start from the middle of the field, within rounding.
    const Point centre{g.field.x0 + g.field.width / 2, g.field.y0 + g.field.height / 2};
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(g.elements[k].origin.x, centre.x, 1e-9);
      EXPECT_NEAR(g.elements[k].origin.y, centre.y, 1e-9);
    }
    // No stem grows in an emblem, so none of its three elements has a parent.
    for (const GardenElement& e : g.elements) EXPECT_EQ(e.parent, -1);
  }
}

/// A plain rectangular region with the given seeds and no composition.
GrownGarden grow_seeds(std::vector<StemSeed> seeds, bool scattered, std::function<bool(Point)> forbid = {},
                       double unit = 30) {
  // A fixed generator seed means that two calls differ only through their arguments.
  Rng rng(11.0);
  GardenOptions o;
  o.region = rect_region(10, 10, 400, 600);
  o.seeds = std::move(seeds);
  o.rng = &rng;
  // Needs at least eleven built-in species. Density, sway and detail are left at the defaults of
  // GardenOptions.
  o.species = {builtin_species()[0], builtin_species()[10]};
  o.sprays = {"cyme", "umbel"};
  o.variants = 3;
  o.unit = unit;
  o.scattered = scattered;
  o.forbid = std::move(forbid);
  return grow_garden(o);
}

TEST(FloraGarden, WithoutAStemNothingGrowsUnlessScattered) {
  // A seed holds position, direction and length. Since y grows downwards, -π/2 points up the
  // region.
  const struct {
    const char* name;
    StemSeed seed;
  } rows[] = {
      {"far outside the region", {{-3000, -3000}, -kPi / 2, 1}},
      {"no length", {{200, 590}, -kPi / 2, 0}},
      {"shorter than four points", {{200, 590}, -kPi / 2, 0.004}},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(grow_seeds({row.seed}, false).elements.empty()) << row.name;
    // A scattered plan places blooms without stems in the opened field.
    const GrownGarden scattered = grow_seeds({row.seed}, true);
    EXPECT_GT(count_type(scattered.elements, "bloom"), 0) << row.name;
    // Blooms are the only elements, which shows that no stem was made on the way.
    EXPECT_EQ(count_type(scattered.elements, "bloom"), static_cast<int>(scattered.elements.size())) << row.name;
  }
  // The control: the same start and direction as the short rows, but with full length, does grow.
  EXPECT_FALSE(grow_seeds({{{200, 590}, -kPi / 2, 1}}, false).elements.empty());
}

TEST(FloraGarden, KeepOutAcrossTheSeedsPathStopsTheStem) {
  // Spans x from -10 to 420 while the region ends at 10 and 410, so no path leads round it. It
  // blocks y from 250 to 300, and the seed starts below at 590.
  const Rect band{-10, 250, 430, 50};
  const auto forbid = [band](Point p) { return strictly_inside(band, p); };
  // The keep-out has to hold for crown seeds as well as plain ones.
  for (const bool crown : {false, true}) {
    const GrownGarden g = grow_seeds({{{200, 590}, -kPi / 2, 1, crown}}, false, forbid);
    ASSERT_FALSE(g.elements.empty());
    const GardenElement& stem = g.elements[0];
    ASSERT_EQ(stem.type, "stem");
    // Up is towards smaller y, so the smallest value is the stem's highest point.
    double top = 1e9;
    for (const Point& p : *stem.parts[0].rib) {
      EXPECT_GT(p.y, band.y + band.height);
      top = std::min(top, p.y);
    }
    // The stem has to come within 30 units of the band, above y = 330, so giving up at the start
    // would fail.
    EXPECT_LT(top, band.y + band.height + 30) << "the stem stopped short of the band";
    // Beyond the band, out of the seed stem's reach, pocket stems enter from
    // the region's edge (within two cells of its bounds).
    int pockets = 0;
    for (const GardenElement& e : g.elements) {
      // Leaves out the seed's own stem, which is element 0, and stems that branch from another.
      if (e.type != "stem" || e.parent != -1 || e.id == 0) continue;
      ++pockets;
      const Point start = e.parts[0].rib->front();
      // Distance to the nearest side of the region, which runs from 10 to 410 across and 10 to 610
      // down.
      const double edge = std::min({start.x - 10, 410 - start.x, start.y - 10, 610 - start.y});
      EXPECT_LE(edge, 2 * g.field.cell);
      EXPECT_LT(start.y, band.y);
    }
    EXPECT_GT(pockets, 0);
    // Without the band the same seed grows past it.
    const GrownGarden open = grow_seeds({{{200, 590}, -kPi / 2, 1, crown}}, false);
    double open_top = 1e9;
    for (const Point& p : *open.elements[0].parts[0].rib) open_top = std::min(open_top, p.y);
    EXPECT_LT(open_top, band.y);
  }
}

// Each row puts one extreme number into otherwise ordinary options. No timer is involved: growth
// without an end would show as a test that does not finish.
TEST(FloraGarden, GrowthAlwaysEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double unit;
    double density;
    double sway;
    double length;
    // Whether elements are expected. Unusable units and a NaN sway give an empty garden, while a
    // NaN or infinite density and a huge length still give one.
    bool grows;
  } rows[] = {
      {"unit 0", 0, 0.85, 1, 1, false},         {"unit NaN", nan, 0.85, 1, 1, false},
      {"negative unit", -5, 0.85, 1, 1, false}, {"infinite unit", inf, 0.85, 1, 1, false},
      {"density NaN", 30, nan, 1, 1, true},     {"infinite density", 30, inf, 1, 1, true},
      {"sway NaN (no stem)", 30, 0.85, nan, 1, false},     {"endless seed", 30, 0.85, 1, 1e12, true},
  };
  for (const auto& row : rows) {
    Rng rng(2.0);
    GardenOptions o;
    o.region = rect_region(0, 0, 300, 200);
    o.seeds = {{{150, 100}, 0.3, row.length}};
    o.rng = &rng;
    o.species = {builtin_species()[3]};
    o.sprays = {"berries"};
    o.unit = row.unit;
    o.density = row.density;
    o.sway = row.sway;
    o.wrap = {true, true};
    const GrownGarden g = grow_garden(o);
    EXPECT_EQ(!g.elements.empty(), row.grows) << row.name;
    // Odd input may empty the garden but must not leak into the coordinates of what grows.
    for (const GardenElement& e : g.elements)
      for (const FlowerPart& p : e.parts) EXPECT_TRUE(finite_part(p)) << row.name << " " << e.type;
  }
}

}  // namespace
}  // namespace quillora::flora
