/*
 * Checks the builders that turn a seeded Rng into leaves, buds, tendrils, berries and whole
 * sprays, all returned as FlowerPart values. Most tests fix a seed and check part counts, sizes
 * and outlines that depend on the kind and length, while others run hundreds of seeds to check
 * ranges and finite points. Builders advance the generator they are handed, so comparing two
 * results takes two generators with the same seed, and the order of calls on a shared one matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flowers/foliage.hpp"
#include "flowers/random.hpp"
#include "flowers/sprays.hpp"
#include "part_checks.hpp"

namespace quillora::flora {
namespace {

using testing::count_kind;
using testing::finite_part;
using testing::same_geometry;

// The last test picks from this table with seed % 12, so the number there must follow the number
// of entries here.
const char* const kLeafKinds[] = {"ovate", "lance",  "serrate", "heart", "lobed", "spatulate",
                                  "strap", "palmate", "ivy",    "ginkgo", "fern", "feather"};

TEST(FloraFoliage, SimpleLeafOutlineAndVeinsFollowItsLength) {
  // Lengths 25 and 26 sit on either side of the step from 10 to 16 points a side, and veins appear
  // somewhere between 17 and 25. Lobed and serrate edges take 31 points to carry their shape.
  const struct {
    const char* kind;
    double length;
    std::size_t per_side;
    bool veins;
  } rows[] = {
      {"ovate", 17, 10, false}, {"ovate", 25, 10, true}, {"ovate", 26, 16, true},
      {"lobed", 26, 31, true},  {"serrate", 40, 31, true}, {"strap", 60, 16, true},
  };
  for (const auto& row : rows) {
    Rng rng(4.0);
    const FlowerPart leaf = build_leaf(rng, {0, 0}, 0, row.length, row.kind);
    // The two sides share the base and the tip, so those two points are counted once: 10 a side
    // gives 18, and 31 gives 60.
    EXPECT_EQ(leaf.outline.size(), 2 * row.per_side - 2) << row.kind << " " << row.length;
    EXPECT_EQ(!leaf.veins->empty(), row.veins) << row.kind << " " << row.length;
    // The rib has 21 points at all these lengths, unlike the outline.
    EXPECT_EQ(leaf.rib->size(), 21u);
    EXPECT_EQ(leaf.kind, "leaf");
    // The range is half open: -0.3 may occur, 0.3 may not.
    EXPECT_GE(leaf.shade, -0.3);
    EXPECT_LT(leaf.shade, 0.3);
  }
  // Vein pairs: max(3, round(3 + length/34)).
  Rng rng(4.0);
  // For 120 this is 3 + 3.53 = 6.53, which rounds to 7 pairs, or 14 veins.
  EXPECT_EQ(build_leaf(rng, {0, 0}, 0, 120, "ovate").veins->size(), 2u * 7);
}

TEST(FloraFoliage, LeafProfilesVanishAtTheEnds) {
  for (const char* kind : {"ovate", "lance", "serrate", "heart", "lobed", "spatulate", "strap"}) {
    EXPECT_EQ(leaf_profile(kind, 0, 0), 0) << kind;
    EXPECT_LT(leaf_profile(kind, 1, 0), 1e-7) << kind;  // sin(π) is not quite 0
    EXPECT_GT(leaf_profile(kind, 0.5, 0), 0.2) << kind;
  }
  // Eleven saw teeth: the serrate factor jumps back at every eleventh.
  EXPECT_GT(leaf_profile("serrate", 1 / 11.0 + 1e-9, 0), leaf_profile("serrate", 1 / 11.0 - 1e-9, 0));
}

TEST(FloraFoliage, FoliageByKind) {
  // Asking for a compound leaf turns serrate from one part into six, while ovate stays at one.
  const struct {
    const char* kind;
    bool compound;
    std::size_t parts;
  } rows[] = {
      {"ovate", false, 1},   {"ovate", true, 1},  {"serrate", false, 1}, {"serrate", true, 6},
      {"palmate", true, 1},  {"ginkgo", false, 1}, {"feather", false, 14}, {"strap", false, 1},
  };
  for (const auto& row : rows) {
    Rng rng(8.0);
    EXPECT_EQ(build_foliage(rng, {0, 0}, 0, 40, row.kind, row.compound).size(), row.parts) << row.kind;
  }
  // compound changes serrate leaves only.
  Rng a(8.0), b(8.0);
  EXPECT_TRUE(same_geometry(build_foliage(a, {0, 0}, 1, 40, "heart", true), build_foliage(b, {0, 0}, 1, 40, "heart", false)));
  // A strap leaf is 1.6 times the size.
  Rng c(8.0);
  EXPECT_EQ(build_foliage(c, {0, 0}, 0, 40, "strap")[0].size, 64);
}

TEST(FloraFoliage, FernFrondsEndInOneLeaflet) {
  const struct {
    double length;
    // The number of pairs levels off: 140 and 300 both give 15, while shorter fronds of 70 and 10
    // give 12 and 9.
    std::size_t pairs;
  } rows[] = {{140, 15}, {300, 15}, {70, 12}, {10, 9}};
  for (const auto& row : rows) {
    Rng rng(6.0);
    const std::vector<FlowerPart> frond = build_pinnate(rng, {0, 0}, 0, row.length, "fern");
    // One stem plus two leaflets per pair, less one because the last position holds a single
    // leaflet. For 15 pairs that is 1 + 30 - 1 = 30 parts.
    EXPECT_EQ(frond.size(), 1 + 2 * row.pairs - 1) << row.length;
    EXPECT_EQ(frond[0].kind, "stem");
  }
}

TEST(FloraFoliage, PalmateLeaves) {
  const struct {
    const char* kind;
    std::size_t points, veins;
  } rows[] = {{"palmate", 62, 5}, {"ivy", 62, 5}, {"ginkgo", 30, 13}};
  for (const auto& row : rows) {
    Rng rng(1.0);
    // A second generator with the same seed, used to measure how many numbers the builder
    // consumes.
    Rng shadow(1.0);
    const FlowerPart leaf = build_palmate_leaf(rng, {0, 0}, 0, 50, row.kind);
    EXPECT_EQ(leaf.outline.size(), row.points) << row.kind;
    EXPECT_EQ(leaf.veins->size(), row.veins) << row.kind;
    // One step on the shadow must bring both generators to the same state. An extra draw in the
    // builder would shift whatever is built next from the same generator.
    shadow.next();
    EXPECT_EQ(rng.state(), shadow.state()) << row.kind;  // only the shade is drawn
  }
}

TEST(FloraFoliage, BudsTendrilsBerriesAndStems) {
  Rng rng(3.0);
  const std::vector<FlowerPart> bud = build_bud(rng, {5, 5}, 0, 40, 2);
  ASSERT_EQ(bud.size(), 3u);
  EXPECT_EQ(bud[0].kind, "bud");
  EXPECT_EQ(bud[0].ink, "bloom");
  EXPECT_EQ(bud[0].variant, 2);
  // The vein count is only bounded, whereas the three parts and their order are fixed.
  EXPECT_LE(bud[0].veins->size(), 3u);
  EXPECT_EQ(bud[0].eye, (Point{5, 5}));
  EXPECT_EQ(bud[1].kind, "sepal");
  EXPECT_EQ(bud[2].ink, "leaf");

  const FlowerPart tendril = build_tendril(rng, {0, 0}, 0, 30);
  EXPECT_EQ(tendril.rib->size(), 43u);
  EXPECT_TRUE(tendril.open);
  // Written as a product so that the exact comparison below uses the same arithmetic; the widths
  // come to 0.9 and 0.27.
  const double u = 0.03 * 30;
  EXPECT_EQ(tendril.widths, (std::array<double, 2>{u, 0.3 * u}));

  const FlowerPart berry = build_berry({1, 2}, 3, 4);
  EXPECT_EQ(berry.outline.size(), 10u);
  // This corner is the centre less the radius in both coordinates: 1 - 3 = -2 and 2 - 3 = -1. The
  // size is the diameter, 6.
  EXPECT_EQ(berry.axis[0], (Point{-2, -1}));
  EXPECT_EQ(berry.size, 6);
  EXPECT_EQ(berry.shade, 0.1);

  const Polyline spine{{0, 0}, {10, 0}, {20, 0}};
  const FlowerPart stem = spray_stem_part(spine, 2);
  EXPECT_EQ(stem.widths, (std::array<double, 2>{2, 0.8}));
  EXPECT_EQ(stem.size, 4);
  // The outline runs along one side and returns along the other, with the widths used as offsets
  // from the spine. They narrow evenly from 2 to 0.8, so the middle offset is 1.4. The rachis
  // narrows a little further, to 0.7.
  EXPECT_EQ(stem.outline, (Polyline{{0, 2}, {10, 1.4}, {20, 0.8}, {20, -0.8}, {10, -1.4}, {0, -2}}));
  EXPECT_EQ(rachis_part(spine, 2).widths, (std::array<double, 2>{2, 0.7}));
  // Four equal steps along a length of 20 give five points 5 apart, both ends included.
  EXPECT_EQ(resample_polyline(spine, 4), (Polyline{{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}}));
}

TEST(FloraSprays, TableNamesAndDefaults) {
  // The order counts as well as the names, and the last test indexes this list with seed % 9, so a
  // new spray needs that number changed.
  EXPECT_EQ(spray_names(), (std::vector<std::string>{"cyme", "umbel", "gypsophila", "lavender", "wisteria",
                                                      "hydrangea", "berries", "wheat", "fern"}));
  EXPECT_EQ(default_spray_count(), 4);
  EXPECT_EQ(spray_floret("fourPetalFloret").whorls[0].count, 4);
  EXPECT_EQ(spray_floret("peaFloret").heart.type, "none");
}

TEST(FloraSprays, GypsophilaAndUmbelCountsOverManySeeds) {
  // The minima start above any allowed count and the maxima below, so the first seed replaces
  // them.
  int fewest = 100, most = 0, fewest_rays = 100, most_rays = 0;
  for (int seed = 0; seed < 200; ++seed) {
    Rng g(static_cast<double>(seed));
    const int florets = count_kind(build_spray("gypsophila", g, {0, 0}, -kPi / 2, 120, 0), "disc");
    EXPECT_GE(florets, 8) << seed;
    EXPECT_LE(florets, 27) << seed;
    fewest = std::min(fewest, florets);
    most = std::max(most, florets);

    Rng u(static_cast<double>(seed));
    const std::vector<FlowerPart> umbel = build_spray("umbel", u, {0, 0}, -kPi / 2, 120, 0);
    int rays = 0;
    // Rays are told apart from other stems by their rib of exactly three points, so a change to
    // that number breaks the count.
    for (const FlowerPart& p : umbel) rays += p.kind == "stem" && p.rib->size() == 3 ? 1 : 0;
    const int heads = count_kind(umbel, "disc");
    EXPECT_GE(rays, 11) << seed;
    EXPECT_LE(rays, 17) << seed;
    // Each ray carries four to seven heads, so 11 rays allow 44 to 77.
    EXPECT_GE(heads, 4 * rays) << seed;
    EXPECT_LE(heads, 7 * rays) << seed;
    fewest_rays = std::min(fewest_rays, rays);
    most_rays = std::max(most_rays, rays);
  }
  // Across the 200 seeds the lower limits of 8 and 11 and the upper limit of 17 rays must really
  // occur. For the most florets it is enough to pass 16.
  EXPECT_EQ(fewest, 8);
  EXPECT_GT(most, 16);
  EXPECT_EQ(fewest_rays, 11);
  EXPECT_EQ(most_rays, 17);
}

TEST(FloraSprays, UnknownIdDrawsAFern) {
  Rng a(12.0), b(12.0);
  // An unknown id does not fail here, unlike an unknown species in the drawing options; it builds
  // what "fern" builds from the same seed, a stem and 24 leaves.
  const std::vector<FlowerPart> unknown = build_spray("orchid", a, {0, 0}, 0, 80, 1);
  EXPECT_TRUE(same_geometry(unknown, build_spray("fern", b, {0, 0}, 0, 80, 1)));
  EXPECT_EQ(unknown.size(), 1u + 24);
}

TEST(FloraSprays, WisteriaHangsDownAtAnyAngle) {
  // The angle must not matter: from (10, 20) with length 100 the stem ends straight below at (10,
  // 120), as y grows downwards.
  for (const double angle : {0.0, kPi / 2, kPi, -kPi / 2}) {
    Rng rng(5.0);
    const std::vector<FlowerPart> raceme = build_spray("wisteria", rng, {10, 20}, angle, 100, 0);
    const Point end = raceme[0].rib->back();
    EXPECT_NEAR(end.x, 10, 1e-9) << angle;
    EXPECT_NEAR(end.y, 120, 1e-9) << angle;
    EXPECT_EQ(count_kind(raceme, "petal"), 30 * 4) << angle;
  }
}

TEST(FloraSprays, KindsBuildTheirParts) {
  const struct {
    const char* kind;
    const char* part;
    // Equal bounds mean a fixed count; berries alone vary, from 5 to 8.
    int at_least, at_most;
  } rows[] = {
      {"cyme", "disc", 9, 9},      {"lavender", "bud", 22, 22}, {"wheat", "bud", 16, 16},
      {"hydrangea", "disc", 36, 36}, {"berries", "berry", 5, 8}, {"fern", "leaf", 24, 24},
  };
  for (const auto& row : rows) {
    Rng rng(7.0);
    const std::vector<FlowerPart> parts = build_spray(row.kind, rng, {0, 0}, -kPi / 2, 90, 0);
    const int n = count_kind(parts, row.part);
    EXPECT_GE(n, row.at_least) << row.kind;
    EXPECT_LE(n, row.at_most) << row.kind;
    EXPECT_EQ(parts[0].kind, "stem") << row.kind;  // the stem comes before what sits on it
  }
}

TEST(FloraFoliage, EveryPointIsFiniteOverManySeeds) {
  for (int seed = 0; seed < 500; ++seed) {
    Rng rng(static_cast<double>(seed));
    const double size = rng.range(0.1, 200);
    const double angle = rng.range(-7, 7);
    // Braces make C++ evaluate the two draws from left to right, so x comes before y with any
    // compiler.
    const Point base{rng.range(-300, 300), rng.range(-300, 300)};
    const std::string kind = kLeafKinds[seed % 12];
    // Named forks give leaf, spray and bud their own streams, so a builder that draws more numbers
    // does not change the input of the next.
    Rng leaf = rng.fork("leaf");
    // Even seeds ask for compound leaves. As 12 is even, a kind keeps the same choice throughout:
    // serrate, at index 2, is compound in all its rounds.
    for (const FlowerPart& p : build_foliage(leaf, base, angle, size, kind, seed % 2 == 0))
      ASSERT_TRUE(finite_part(p)) << kind << " seed " << seed;
    Rng spray = rng.fork("spray");
    const std::string spray_kind = spray_names()[static_cast<std::size_t>(seed) % 9];
    for (const FlowerPart& p : build_spray(spray_kind, spray, base, angle, size, 1))
      ASSERT_TRUE(finite_part(p)) << spray_kind << " seed " << seed;
    Rng small = rng.fork("small");
    for (const FlowerPart& p : build_bud(small, base, angle, size, 0)) ASSERT_TRUE(finite_part(p)) << seed;
    // Continues on the stream the bud has already used, so the tendril's numbers depend on the bud
    // being built first.
    ASSERT_TRUE(finite_part(build_tendril(small, base, angle, size))) << seed;
  }
}

}  // namespace
}  // namespace quillora::flora
