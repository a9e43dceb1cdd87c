/*
 * Checks the flower species table, the blending of two species into a hybrid, and the building of
 * flower heads from them. A species is looked up or blended first, then build_flower turns it into
 * a list of parts, using a random generator, a centre, a radius, a facing angle, a tilt, a variant
 * and a detail level. Many tests start several generators from one seed, so that a difference in
 * the result can come only from the argument that changed. Comparing generator states afterwards
 * shows how much was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flowers/flower.hpp"
#include "flowers/random.hpp"
#include "flowers/species.hpp"
#include "part_checks.hpp"

namespace quillora::flora {
namespace {

using testing::count_kind;
using testing::finite_part;
using testing::same_geometry;

// For known ids only: the result is dereferenced without a check. Unknown ids are tested on
// resolve_species directly.
FlowerSpecies species(const std::string& id) { return *resolve_species(id).value; }

// The order matters as well as the content: invented species are picked by position in this list,
// so moving an entry changes what a seed yields.
TEST(FloraSpecies, TableHoldsTheTwentyTwoInOrder) {
  const std::vector<std::string>& names = species_names();
  ASSERT_EQ(names.size(), 22u);
  EXPECT_EQ(names.front(), "rose");
  EXPECT_EQ(names[12], "chrysanthemum");
  EXPECT_EQ(names.back(), "aster");
  ASSERT_EQ(builtin_species().size(), 22u);
  for (const FlowerSpecies& s : builtin_species()) {
    EXPECT_FALSE(s.korean.empty()) << s.name;
    EXPECT_FALSE(s.leaf.empty()) << s.name;
    EXPECT_FALSE(s.whorls.empty()) << s.name;
    EXPECT_LE(s.tilt[0], s.tilt[1]) << s.name;
  }
  // No calyx and a calyx without sepals are different cases: the tulip still draws a tube, the
  // lotus nothing.
  EXPECT_EQ(species("lotus").calyx, std::nullopt);
  EXPECT_EQ(species("tulip").calyx->sepals, 0);
  EXPECT_EQ(species("rose").whorls[2].taper, 0.9);
  EXPECT_EQ((*species("cosmos").whorls[0].teeth)[1], 5);
}

TEST(FloraSpecies, SeriesRowsExpandIntoShrinkingWhorls) {
  const struct {
    const char* id;
    std::size_t whorls;
  } rows[] = {{"camellia", 3}, {"peony", 5}, {"chrysanthemum", 6}, {"lotus", 4}};
  for (const auto& row : rows) EXPECT_EQ(species(row.id).whorls.size(), row.whorls) << row.id;
  const FlowerSpecies camellia = species("camellia");
  // From one whorl to the next the count falls by 1, the length by 0.27, the lower open angle by
  // 12.5 and the upper by 15.625. For the upper angle that is 92, 76.375, 60.75.
  const double counts[] = {7, 6, 5};
  const double lengths[] = {1, 0.73, 0.46};
  const double opens[][2] = {{72, 92}, {59.5, 76.375}, {47, 60.75}};
  for (int i = 0; i < 3; ++i) {
    const Whorl& w = camellia.whorls[i];
    EXPECT_EQ(w.count, counts[i]);
    EXPECT_NEAR(w.length, lengths[i], 1e-12);
    EXPECT_NEAR(w.open[0], opens[i][0], 1e-12);
    EXPECT_NEAR(w.open[1], opens[i][1], 1e-12);
    EXPECT_EQ(w.turn, 0.5 * i);
    EXPECT_NEAR(w.shade, 0.25 * i, 1e-12);
  }
  // A single whorl has no step from first to last, so the default open range must come back
  // unchanged, whatever closing is asked for.
  EXPECT_EQ(whorl_series(1, 9, Whorl{}, 30)[0].open, (Whorl{}.open));  // one whorl: a = 0
}

TEST(FloraSpecies, UnknownSpeciesFailsWithTheKnownList) {
  const Outcome<FlowerSpecies> bad = resolve_species(std::string("orchid"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error,
            "flora: unknown species \"orchid\". Known: rose, camellia, peony, plumBlossom, cherryBlossom, mugunghwa, "
            "morningGlory, poppy, anemone, cosmos, daisy, sunflower, chrysanthemum, dahlia, lotus, tulip, lily, "
            "bellflower, pansy, gentian, clematis, aster");
  // The first parent is known, so this shows that the second one's error is handed on word for
  // word.
  EXPECT_EQ(hybrid("rose", "orchid").error, bad.error);
  FlowerSpecies own;
  // This name is not in the table, so the call succeeds only because a record is not looked up.
  own.name = "mine";
  EXPECT_EQ(resolve_species(own).value->name, "mine");  // a record passes unchanged
}

TEST(FloraSpecies, HybridOfRoseAndLily) {
  const FlowerSpecies h = *hybrid("rose", "lily", 0.5).value;
  EXPECT_EQ(h.name, "rose×lily");
  EXPECT_EQ(h.korean, "장미×백합");
  // t is not below 0.5: the lily dominates.
  EXPECT_EQ(h.leaf, "lance");
  EXPECT_EQ(h.heart.type, "stamens");
  EXPECT_EQ(h.heart.count, 6);
  EXPECT_EQ(h.calyx->tube, 0.4);
  // Both ends of the tilt range are blended, unlike the leaf, which comes whole from the dominant
  // parent.
  EXPECT_EQ(h.tilt, (std::array<double, 2>{12.5, 57}));
  ASSERT_EQ(h.whorls.size(), 3u);
  // The last whorl blends the rose's spiral whorl with the lily's second.
  const Whorl& w = h.whorls[2];
  EXPECT_EQ(w.count, 12);  // round(lerp(21, 3, 0.5))
  EXPECT_NEAR(w.length, 0.83, 1e-12);
  EXPECT_NEAR(w.width, 0.38, 1e-12);
  EXPECT_EQ(w.open, (std::array<double, 2>{33, 87}));
  EXPECT_NEAR(w.wrap, 0.375, 1e-12);
  EXPECT_FALSE(w.spiral);  // kept from the dominant whorl
  EXPECT_EQ(w.profile, "tepal");
  EXPECT_EQ(w.shade, 0.15);

  // With t below 0.5 the rose dominates, so the leaf and the spiral flag switch to its values. The
  // fourth argument replaces the joined name.
  const FlowerSpecies rosy = *hybrid("rose", "lily", 0.25, "blush").value;
  EXPECT_EQ(rosy.name, "blush");
  EXPECT_EQ(rosy.leaf, "serrate");
  EXPECT_TRUE(rosy.whorls[2].spiral);
  // The half rounds up; rounding to even would give 16.
  EXPECT_EQ(rosy.whorls[2].count, 17);  // round(21 − 18·0.25) = round(16.5)
}

TEST(FloraSpecies, InventedSpeciesAreHybridsDrawnInOrder) {
  Rng a(11.0);
  Rng b(11.0);
  const FlowerSpecies s = invent_species(a);
  // Replays by hand the draws expected of invent_species: two picks, then the blend. They are
  // separate statements because the order in which call arguments are evaluated is not fixed.
  const std::size_t first = *b.pick(22);
  const std::size_t second = *b.pick(22);
  const double t = b.range(0.25, 0.75);
  EXPECT_EQ(s.name, species_names()[first] + "×" + species_names()[second]);
  EXPECT_EQ(s.tilt[0], hybrid(species_names()[first], species_names()[second], t).value->tilt[0]);
  // Equal states show that nothing more was drawn, so whatever uses the generator next is not
  // shifted.
  EXPECT_EQ(a.state(), b.state());
}

TEST(FloraSpecies, PetalProfiles) {
  const char* profiles[] = {"obovate", "lance", "round", "fan", "strap", "spoon", "heart", "tepal", "wedge"};
  for (const char* p : profiles) {
    // The width has to vanish at both ends, and a position outside the petal counts as zero width
    // too.
    EXPECT_EQ(petal_half_width(p, 0), 0) << p;
    EXPECT_EQ(petal_half_width(p, 1), 0) << p;
    EXPECT_EQ(petal_half_width(p, -0.5), 0) << p;
    for (double t = 0.05; t < 1; t += 0.05) {
      EXPECT_GT(petal_half_width(p, t), 0) << p << " " << t;
      // The bound sits a hair above 1 to leave room for rounding at the widest point.
      EXPECT_LE(petal_half_width(p, t), 1.0000001) << p << " " << t;
    }
  }
  // The second factor narrows the petal near t = 0: it is about 0.62 at t = 0.05 and has reached 1
  // by t = 0.5.
  EXPECT_NEAR(petal_half_width("round", 0.5),
              std::pow(std::sin(M_PI * std::pow(0.5, 0.95)), 0.5) * std::pow(1.0, 0.7), 1e-15);
  EXPECT_NEAR(petal_half_width("lance", 0.05),
              std::pow(std::sin(M_PI * std::pow(0.05, 1.15)), 1.3) * std::pow(0.5, 0.7), 1e-15);
  EXPECT_NEAR(petal_half_width("wedge", 0.74), 1, 1e-15);
  // Past its widest point at 0.74 the wedge rounds off like a quarter ellipse. 0.87 is halfway
  // from there to 1, which gives sqrt(1 - 0.5²), about 0.866.
  EXPECT_NEAR(petal_half_width("wedge", 0.87), std::sqrt(0.75), 1e-12);
}

TEST(FloraFlower, DetailThinsOnlyLargeWhorls) {
  // Thinning goes by the size of a whorl, not of the head: the camellia has 18 petals but at most
  // 7 in a whorl, so it keeps them all. In the daisy 21 becomes ceil(12.6) = 13 and 13 becomes
  // ceil(7.8) = 8, while the rose's whorl of 8 stays whole.
  const struct {
    const char* id;
    int full, thin;
  } rows[] = {
      {"rose", 5 + 8 + 21, 5 + 8 + 13},  // the third whorl keeps ceil(21·0.6)
      {"dahlia", 64, 39},
      {"daisy", 21 + 13, 13 + 8},
      {"camellia", 7 + 6 + 5, 7 + 6 + 5},
      {"tulip", 6, 6},
  };
  for (const auto& row : rows) {
    // 0.5 is the edge case and still gives the full count; 0.4 lies just below it.
    for (const double detail : {1.0, 0.5, 0.4}) {
      Rng rng(3.0);
      const Flower f = build_flower(species(row.id), rng, {0, 0}, 40, 0, 10, 0, detail);
      EXPECT_EQ(count_kind(f.parts, "petal"), detail >= 0.5 ? row.full : row.thin) << row.id << " " << detail;
    }
  }
}

TEST(FloraFlower, FaceOnHeadsHaveNoCalyxAndJoinAtTheirCentre) {
  for (const FlowerSpecies& s : builtin_species()) {
    Rng rng(5.0);
    // A tilt of 20 is small enough to hide the calyx, even for species that have one. The centre
    // is away from the origin, so an anchor left at zero would be noticed.
    const Flower f = build_flower(s, rng, {100, 50}, 30, 0.7, 20, 1);
    EXPECT_EQ(count_kind(f.parts, "sepal"), 0) << s.name;
    EXPECT_NEAR(f.anchor.x, 100, 1e-12) << s.name;
    EXPECT_NEAR(f.anchor.y, 50, 1e-12) << s.name;
  }
}

TEST(FloraFlower, TiltedHeadsDrawTheCalyxBehind) {
  const struct {
    const char* id;
    int sepals;  // the tube and the sepals
  } rows[] = {{"rose", 6}, {"poppy", 3}, {"tulip", 1}, {"lotus", 0}};
  for (const auto& row : rows) {
    Rng rng(9.0);
    const Flower f = build_flower(species(row.id), rng, {0, 0}, 30, -kPi / 2, 70, 0);
    EXPECT_EQ(count_kind(f.parts, "sepal"), row.sepals) << row.id;
    // The sepals must come first in the part list, because parts later in the list are drawn over
    // them.
    for (int i = 0; i < row.sepals; ++i) EXPECT_EQ(f.parts[i].kind, "sepal") << row.id;
    EXPECT_GT(f.anchor.y, 0) << row.id;  // facing up, the stem joins below the head
  }
  // A tulip's cup closes: its petal tips curl back towards the axis, where an
  // open flower's tips are its farthest points.
  const struct {
    const char* id;
    bool closed;
  } cups[] = {{"tulip", true}, {"plumBlossom", false}, {"clematis", false}};
  for (const auto& cup : cups) {
    Rng rng(9.0);
    // Centred on the origin with no tilt, so a point's length is its distance from the flower's
    // axis.
    const Flower head = build_flower(species(cup.id), rng, {0, 0}, 30, -kPi / 2, 0, 0);
    for (const FlowerPart& p : head.parts) {
      if (p.kind != "petal") continue;
      const double tip = std::sqrt(p.axis[1].x * p.axis[1].x + p.axis[1].y * p.axis[1].y);
      double widest = 0;
      for (const Point& q : p.outline) widest = std::max(widest, std::sqrt(q.x * q.x + q.y * q.y));
      // Closed means that the tip lies more than 5% inside the petal's farthest outline point:
      // with a farthest point at 30, the tip is below 28.5.
      EXPECT_EQ(tip < 0.95 * widest, cup.closed) << cup.id << " " << tip << " " << widest;
    }
  }
}

TEST(FloraFlower, BackViewsAreLighter) {
  // Totals over twenty seeds, since how many petals show their back in one head depends on the
  // random draws. A negative shade marks such a petal.
  int lighter_face_on = 0;
  int lighter_tilted = 0;
  for (int seed = 0; seed < 20; ++seed) {
    Rng a(static_cast<double>(seed));
    Rng b(static_cast<double>(seed));
    for (const FlowerPart& p : build_flower(species("plumBlossom"), a, {0, 0}, 30, 0, 20, 0).parts)
      lighter_face_on += p.kind == "petal" && p.shade < 0 ? 1 : 0;
    for (const FlowerPart& p : build_flower(species("plumBlossom"), b, {0, 0}, 30, 0, 85, 0).parts)
      lighter_tilted += p.kind == "petal" && p.shade == -0.5 ? 1 : 0;
  }
  EXPECT_EQ(lighter_face_on, 0);
  EXPECT_GT(lighter_tilted, 0);
  // A flat plate tilted well past 0.5 rad still shows every petal's face; a
  // head of petals bent far back shows some of their backs.
  const struct {
    double open;
    bool backs;
  } plates[] = {{90, false}, {170, true}};
  for (const auto& plate : plates) {
    // Equal open angles and zero cup, ruffle and jitter take away the spread between petals, so
    // the result depends on the open angle and the tilt alone.
    FlowerSpecies s;
    s.name = "plate";
    Whorl w;
    w.count = 8;
    w.open = {plate.open, plate.open};
    w.cup = 0;
    w.ruffle = 0;
    w.jitter = 0;
    s.whorls = {w};
    Rng rng(1.0);
    int backs = 0;
    for (const FlowerPart& p : build_flower(s, rng, {0, 0}, 30, 0.3, 60, 0).parts) backs += p.shade < 0 ? 1 : 0;
    EXPECT_EQ(backs > 0, plate.backs) << plate.open;
  }
}

TEST(FloraFlower, HeartsByType) {
  const TiltProjector project({0, 0}, 0, 0);
  const struct {
    Heart heart;
    // The expected kinds are in list order. Three florets share a single part, while two stamens
    // give a filament and an anther each. A heart of type none stays empty despite its count of 5.
    std::vector<std::string> kinds;
  } rows[] = {
      {Heart{"disc", 0, 0, 0.2, 0.25}, {"disc"}},
      {Heart{"disc", 3, 0, 0.2, 0.25}, {"disc", "floret"}},
      {Heart{"stamens", 2, 0.3, 0, 0.25}, {"filament", "anther", "filament", "anther"}},
      {Heart{"none", 5, 1, 1, 0.25}, {}},
  };
  for (const auto& row : rows) {
    Rng rng(2.0);
    const std::vector<DepthPart> parts = build_heart(row.heart, rng, 40, project, 3);
    std::vector<std::string> kinds;
    for (const DepthPart& p : parts) kinds.push_back(p.part.kind);
    EXPECT_EQ(kinds, row.kinds) << row.heart.type;
    for (const DepthPart& p : parts) EXPECT_EQ(p.part.variant, 3);
  }
  Rng rng(2.0);
  Rng untouched(2.0);
  const std::vector<DepthPart> disc = build_heart(Heart{"disc", 5, 0, 0.2, 0.25}, rng, 40, project, 0);
  // Because of this, changing the number of florets does not alter what is drawn at random after
  // the disc.
  EXPECT_EQ(rng.state(), untouched.state());  // a disc draws nothing
  EXPECT_EQ(disc[1].part.cluster->size(), 5u);
  // The five florets sit in one part's cluster, and its outline repeats the first of them.
  EXPECT_EQ(disc[1].part.outline, disc[1].part.cluster->front());
  Rng column_rng(2.0);
  const std::vector<DepthPart> column = build_heart(Heart{"column", 0, 0.5, 0, 0.25}, column_rng, 40, project, 0);
  // The column's parts do not hang on the count, which is 0 here.
  EXPECT_EQ(column.size(), 17u);
  EXPECT_TRUE(column[0].part.open);
}

TEST(FloraFlower, SameInputsSameShapesAndVariantOnlyRecolours) {
  for (const FlowerSpecies& s : builtin_species()) {
    Rng a(21.0), b(21.0), c(21.0);
    const Flower one = build_flower(s, a, {10, 20}, 25, 1.2, 40, 0);
    const Flower two = build_flower(s, b, {10, 20}, 25, 1.2, 40, 0);
    const Flower other = build_flower(s, c, {10, 20}, 25, 1.2, 40, 2);
    EXPECT_TRUE(same_geometry(one.parts, two.parts)) << s.name;
    // The variant may change colours but not the random draws that shape the parts, or one seed
    // would give another flower for each variant.
    EXPECT_TRUE(same_geometry(one.parts, other.parts)) << s.name;
    EXPECT_EQ(one.anchor, other.anchor);
  }
}

TEST(FloraFlower, EveryPointIsFiniteOverManySeeds) {
  const std::vector<FlowerSpecies>& all = builtin_species();
  for (int seed = 0; seed < 500; ++seed) {
    Rng rng(static_cast<double>(seed));
    const std::size_t which = *rng.pick(all.size());
    const double radius = rng.range(0.5, 80);
    // The ranges go past ordinary use on purpose: a facing of 10 radians is more than a full turn,
    // and tilts run below 0 and above 90.
    const double facing = rng.range(-10, 10);
    const double tilt = rng.range(-90, 100);
    const double detail = rng.range(0, 1);
    // Each fork is named, so the head and the invented species have generators of their own.
    Rng head = rng.fork("head");
    const Flower f = build_flower(all[which], head, {rng.range(-500, 500), 3}, radius, facing, tilt, seed % 3, detail);
    ASSERT_TRUE(std::isfinite(f.anchor.x) && std::isfinite(f.anchor.y)) << seed;
    // Stops at the first broken part, so the message names the species and seed needed to repeat
    // it.
    for (const FlowerPart& p : f.parts) ASSERT_TRUE(finite_part(p)) << all[which].name << " seed " << seed;
    Rng invent = rng.fork("invent");
    const Flower h = build_flower(invent_species(invent), head, {0, 0}, radius, facing, tilt, 0);
    for (const FlowerPart& p : h.parts) ASSERT_TRUE(finite_part(p)) << "hybrid seed " << seed;
  }
}

}  // namespace
}  // namespace quillora::flora
