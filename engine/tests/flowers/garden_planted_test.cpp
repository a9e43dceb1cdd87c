/*
 * Checks gardens grown around stems and blooms that the caller has placed. The tests rebuild the
 * head each planted bloom should get, repeating the same forks and draws outside the garden, and
 * compare it with the grown element. This works only while the helpers draw in the same order as
 * the garden and use the same species, variant count and detail as grow_planted. A second test
 * mixes malformed entries with good ones and expects just the good ones to remain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "flowers/flower.hpp"
#include "flowers/garden.hpp"
#include "flowers/random.hpp"
#include "flowers/species.hpp"
#include "garden_fixture.hpp"
#include "part_checks.hpp"

namespace quillora::flora {
namespace {

using testing::count_type;
using testing::same_geometry;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The order matters, because planted blooms refer to species by index: 0 is rose, 1 lily and 2
// daisy.
std::vector<FlowerSpecies> three_species() {
  return {*resolve_species(std::string("rose")).value, *resolve_species(std::string("lily")).value,
          *resolve_species(std::string("daisy")).value};
}

const PlantedStem kStem{{{40, 460}, {300, 330}, {560, 460}}, {3, 1}};

GrownGarden grow_planted(const PlantedGarden& planted, const Rng& grow_rng) {
  // Growth advances a copy, so the caller's generator keeps the state from which the expected
  // heads are forked.
  Rng rng = grow_rng;
  GardenOptions o;
  o.region = rect_region(0, 0, 600, 500);
  o.rng = &rng;
  o.species = three_species();
  o.plant = planted;
  o.sprays = {"cyme", "lavender"};
  o.variants = 3;
  o.unit = 40;
  o.detail = 0.5;
  return grow_garden(o);
}

/// The species a planted bloom takes: its index wrapped, else a pick of its fork "pb<i>".
std::size_t species_of(const Rng& grow_rng, std::size_t i, const PlantedBloom& b) {
  // The remainder keeps the sign in C++, hence the second step: -4 % 3 is -1, plus 3 is 2, and 2 %
  // 3 stays 2.
  if (b.flower) return static_cast<std::size_t>(((*b.flower % 3) + 3) % 3);
  return *grow_rng.fork("pb" + std::to_string(i)).pick(3);
}

/// The head a planted bloom of the given species gets: a tilt from the
/// species' range, its own variant, built with the bloom's fork "pb<i>".
Flower head_of(const Rng& grow_rng, std::size_t i, const PlantedBloom& b, std::size_t species) {
  const FlowerSpecies s = three_species()[species];
  Rng g = grow_rng.fork("pb" + std::to_string(i));
  // A bloom without an index spends one draw on its species, so that draw is skipped to keep tilt
  // and variant aligned.
  if (!b.flower) g.next();  // the species pick
  const double tilt = g.range(s.tilt[0], s.tilt[1]);
  // A given variant uses no draw. Otherwise the range 0 to 2 matches the three variants set in
  // grow_planted, as the final 0.5 matches its detail. build_flower then goes on drawing from the
  // same generator.
  const int variant = b.variant ? *b.variant : static_cast<int>(g.integer(0, 2));
  return build_flower(s, g, b.at, b.radius, b.facing, tilt, variant, 0.5);
}

Flower expected_head(const Rng& grow_rng, std::size_t i, const PlantedBloom& b) {
  return head_of(grow_rng, i, b, species_of(grow_rng, i, b));
}

TEST(FloraGardenPlanted, BloomsKeepPlaceSizeAndFacingAndIndexesWrap) {
  // Indexes below 0 and above 2 cover the wrapping. The last row has no index, so its species
  // column is not compared.
  const struct {
    std::optional<int> flower;
    std::size_t species;
  } rows[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 2}, {-4, 2}, {7, 1}, {std::nullopt, 0}};
  PlantedGarden planted;
  planted.stems = {kStem};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // Every bloom gets its own place, radius and facing; k = 3 gives (295, 120), radius 24 and
    // facing -π/2 + 0.9. Odd rows fix a variant and even rows leave it to be drawn.
    const double k = static_cast<double>(i);
    planted.blooms.push_back({{70 + 75 * k, 120 + 25 * static_cast<double>(i % 3)}, 18 + 2 * k, -kPi / 2 + 0.3 * k, rows[i].flower,
                              i % 2 ? std::optional<int>(static_cast<int>(i)) : std::nullopt});
  }
  const Rng grow_rng(Rng(9.0).fork("grow"));
  const GrownGarden g = grow_planted(planted, grow_rng);
  // More than the stem and seven blooms must exist, which keeps the indexing below in range and
  // shows that something grew around them.
  ASSERT_GT(g.elements.size(), 1 + std::size(rows));
  EXPECT_EQ(g.elements[0].type, "stem");
  EXPECT_EQ(*g.elements[0].parts[0].rib, kStem.line);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // Planted stems come first, so with a single stem bloom i is element 1 + i.
    const GardenElement& bloom = g.elements[1 + i];
    ASSERT_EQ(bloom.type, "bloom");
    EXPECT_EQ(bloom.parent, -1);
    const Flower head = expected_head(grow_rng, i, planted.blooms[i]);
    EXPECT_TRUE(same_geometry(bloom.parts, head.parts)) << "bloom " << i;
    EXPECT_EQ(bloom.origin, head.anchor) << "bloom " << i;
    if (rows[i].flower) {
      // The wrapped index names the species: any other gives another head.
      EXPECT_EQ(species_of(grow_rng, i, planted.blooms[i]), rows[i].species);
      // The same draws with the next species, so a mismatch can come only from the species itself.
      const Flower other = head_of(grow_rng, i, planted.blooms[i], (rows[i].species + 1) % 3);
      EXPECT_FALSE(same_geometry(bloom.parts, other.parts)) << "bloom " << i;
    }
  }
  // Growth adds only foliage, sprays and fill around the planted blooms.
  EXPECT_EQ(count_type(g.elements, "bloom"), static_cast<int>(std::size(rows)));
  EXPECT_GT(count_type(g.elements, "leaf"), 0);
  // Whatever follows the planted elements has to hang on another element.
  for (std::size_t i = 1 + std::size(rows); i < g.elements.size(); ++i) EXPECT_GE(g.elements[i].parent, 0);
}

TEST(FloraGardenPlanted, NonFiniteStemsAndBloomsAreLeftOut) {
  const struct {
    const char* name;
    PlantedStem stem;
  } stems[] = {
      {"NaN point", {{{10, 10}, {kNaN, 40}, {90, 90}}, {2, 1}}},
      {"infinite point", {{{10, 10}, {50, -kInf}}, {2, 1}}},
      {"NaN width", {{{10, 10}, {90, 90}}, {kNaN, 1}}},
      {"infinite width", {{{10, 10}, {90, 90}}, {2, kInf}}},
      {"one point", {{{10, 10}}, {2, 1}}},
  };
  const struct {
    const char* name;
    PlantedBloom bloom;
  } blooms[] = {
      {"NaN position", {{kNaN, 100}, 20, 0, 0, 0}},
      {"infinite radius", {{200, 100}, kInf, 0, 0, 0}},
      {"NaN radius", {{200, 100}, kNaN, 0, 0, 0}},
      {"NaN facing", {{200, 100}, 20, kNaN, 0, 0}},
      {"infinite facing", {{200, 100}, 20, -kInf, 0, 0}},
  };
  // Species index 1 and variant 2 are both given, so only the tilt and the head's own draws come
  // from the fork.
  const PlantedBloom good{{300, 150}, 24, -1, 1, 2};
  const Rng grow_rng(Rng(4.0).fork("grow"));
  for (const auto& row : stems) {
    PlantedGarden planted;
    // The malformed stem goes first; finding kStem's line in element 0 then shows it was dropped
    // and not merely moved back.
    planted.stems = {row.stem, kStem};
    const GrownGarden g = grow_planted(planted, grow_rng);
    ASSERT_FALSE(g.elements.empty()) << row.name;
    EXPECT_EQ(*g.elements[0].parts[0].rib, kStem.line) << row.name;
    int planted_stems = 0;
    // Stems that grew from another element have a parent and are not counted.
    for (const GardenElement& e : g.elements) planted_stems += e.type == "stem" && e.parent < 0 ? 1 : 0;
    EXPECT_EQ(planted_stems, 1) << row.name;
    for (const GardenElement& e : g.elements)
      for (const FlowerPart& p : e.parts) EXPECT_TRUE(testing::finite_part(p)) << row.name << " " << e.type;
  }
  for (const auto& row : blooms) {
    PlantedGarden planted;
    planted.stems = {kStem};
    // The malformed bloom takes index 0 and the good one index 1. After the drop the good bloom is
    // element 1, directly behind the stem.
    planted.blooms = {row.bloom, good};
    const GrownGarden g = grow_planted(planted, grow_rng);
    EXPECT_EQ(count_type(g.elements, "bloom"), 1) << row.name;
    // The good bloom keeps its own fork ("pb1"): leaving one out shifts no other.
    EXPECT_TRUE(same_geometry(g.elements[1].parts, expected_head(grow_rng, 1, good).parts)) << row.name;
    for (const GardenElement& e : g.elements)
      for (const FlowerPart& p : e.parts) EXPECT_TRUE(testing::finite_part(p)) << row.name << " " << e.type;
  }
}

}  // namespace
}  // namespace quillora::flora
