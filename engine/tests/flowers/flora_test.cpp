/*
 * Drives the path from JSON options text to a finished garden and its growth frames, mostly by
 * comparing two drawings with each other instead of with stored pictures. The planted() helper
 * wraps one fixed planting in options, draw() turns the text into art, and ops_text makes the
 * scene's operations comparable. Two drawings with the same seed must agree except where the
 * changed option is allowed to act. Comparisons of bloom geometry need KeptParts::All, because a
 * plain draw() retains parts for stems alone. The tests share just constants and helpers, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "flowers/composition.hpp"
#include "flowers/flora.hpp"
#include "flowers/flora_growth.hpp"
#include "flowers/flora_options.hpp"
#include "flowers/flower.hpp"
#include "flowers/species.hpp"
#include "flora_checks.hpp"
#include "part_checks.hpp"

namespace quillora::flora {
namespace {

using testing::copy_ops;
using testing::draw;
using testing::ops_text;
using testing::same_geometry;

/// A small planted garden: two stems and three blooms (the mind map's kind of drawing).
const std::string kPlanted =
    R"("plant": {"stems": [{"line": [[40, 230], [70, 160], [90, 90]], "widths": [3, 1]},)"
    R"( {"line": [[200, 230], {"x": 190, "y": 150}, [170, 100]], "widths": [2.5, 1]}],)"
    R"( "blooms": [{"at": [90, 80], "radius": 26, "facing": -1.2, "flower": 0, "variant": 1},)"
    R"( {"at": [168, 92], "radius": 20, "facing": -1.9, "flower": 1},)"
    R"( {"at": [130, 160], "radius": 16, "facing": 0.4}]})";


// The extra text lands right after the plant object, so it has to bring its own leading comma, as
// in , "sway": 0.2. With nothing given, the object closes straight after the planting. Seed 5,
// detail 0.8 and the rose, lily order are repeated by hand in the bloom rebuild further down, so
// change them together.
std::string planted(const std::string& more = "") {
  return R"({"width": 260, "height": 250, "seed": 5, "flowers": ["rose", "lily"], "detail": 0.8, )" + kPlanted +
         more + "}";
}

// Joins the names with a comma and a space, the form in which the error messages list the known
// ids. An empty list gives an empty string.
std::string known_list(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

TEST(Flora, StyleMergeKeepsStyleValuesUnlessGivenAndNullTakesTheDefault) {
  // The first three rows separate an absent key from a null one: absent keeps the style's 1.05,
  // while null wipes it and leaves no number, just as if no style had been named. An explicit 0.5
  // wins over both.
  const struct {
    const char* json;
    std::optional<double> density;  // what the drawing uses before its default
  } rows[] = {
      {R"({"style": "tovrel", "width": 10, "height": 10})", 1.05},
      {R"({"style": "tovrel", "width": 10, "height": 10, "density": null})", std::nullopt},
      {R"({"style": "tovrel", "width": 10, "height": 10, "density": 0.5})", 0.5},
      {R"({"width": 10, "height": 10})", std::nullopt},
  };
  for (const auto& row : rows) {
    const Outcome<JsonValue> merged = merge_options(row.json);
    // Stops the test here on failure, since the next line dereferences merged.value.
    ASSERT_TRUE(merged.ok()) << row.json;
    EXPECT_EQ(option_number(*merged.value, "density"), row.density) << row.json;
  }
  // The merged record keeps the style's member order, given keys replacing in place.
  const FloraArt art = draw(R"({"style": "minhwa", "sway": 0.5, "width": 120, "height": 90, "seed": "x"})");
  // The given sway of 0.5 appears before style although the input names style first, because sway
  // already has a slot among the style's members. Keys the style lacks (style, width, height,
  // seed) follow in the order they were given.
  EXPECT_EQ(art.options_json,
            R"({"material":"gouache","palette":"minhwa","surface":"cream",)"
            R"("flowers":["peony","plumBlossom","lotus","chrysanthemum"],"sprays":["berries","hydrangea"],)"
            R"("sway":0.5,"style":"minhwa","width":120,"height":90,"seed":"x"})");
}

TEST(Flora, NullDensityDrawsAsTheDefaultAndAStyleDensityAsGiven) {
  const std::string style = R"("style": "tovrel", "width": 300, "height": 240, "seed": 9)";
  // Spells out the tovrel style's members by hand but leaves density out, so on its own it draws
  // at the default density. If the style's own members change, this text has to change with them.
  const std::string spelled = R"("material": "gouache", "palette": "tovrel", "surface": "linen",)"
                              R"( "flowers": ["peony", "poppy", "anemone", "tulip"], "sprays": ["berries", "fern"],)"
                              R"( "width": 300, "height": 240, "seed": 9)";
  const struct {
    std::string a, b;
  } same[] = {
      {"{" + style + R"(, "density": null})", "{" + spelled + "}"},
      {"{" + style + "}", "{" + spelled + R"(, "density": 1.05})"},
      {"{" + style + R"(, "density": 0.5})", "{" + spelled + R"(, "density": 0.5})"},
  };
  // The operations are compared and not options_json, since the two sides spell their options
  // differently and only the drawing has to agree.
  for (const auto& row : same) EXPECT_EQ(ops_text(draw(row.a).scene.ops), ops_text(draw(row.b).scene.ops)) << row.a;
}

TEST(Flora, FailuresInTheirOrder) {
  // The expected lists are built from the live name tables, so a new style or composition does not
  // break these rows.
  const std::string styles = "flora: unknown style \"nope\". Known: " + known_list(style_names());
  const std::string size = "flora: width and height must be positive";
  const std::string composition = "flora: unknown composition \"x\". Known: " + known_list(composition_names());
  // Rows with two or more bad options pin which check reports first: style before size, size
  // before material, material and surface before palette, palette before composition, and
  // composition before species. For example, a width of 0 with material wax must complain about
  // the size. Reordering the checks changes which message a caller sees.
  const struct {
    const char* json;
    std::string error;
  } rows[] = {
      {R"({"style": "nope"})", styles},
      {R"({"style": "nope", "width": 0, "height": 10})", styles},
      {R"({"style": "nope", "width": 10, "height": 10, "material": "wax"})", styles},
      {R"({})", size},
      {R"({"height": 10})", size},
      {R"({"width": 0, "height": 10})", size},
      {R"({"width": 10, "height": -3})", size},
      {R"({"width": "NaN", "height": 10})", size},
      {R"({"width": null, "height": 10})", size},
      {R"({"width": "20", "height": 10})", size},
      {R"({"width": 0, "height": 10, "material": "wax"})", size},
      {R"({"width": 10, "height": 10, "material": "wax", "palette": "nope"})", "flora: unknown material \"wax\"."},
      {R"({"width": 10, "height": 10, "material": {"name": "mine"}})", "flora: custom materials are not supported"},
      {R"({"width": 10, "height": 10, "surface": "moon", "palette": "nope"})", "flora: unknown surface \"moon\"."},
      {R"({"width": 10, "height": 10, "surface": {"name": "slate", "base": "#12g"}, "palette": "nope"})",
       "flora: not a hex colour: #12g"},
      {R"({"width": 10, "height": 10, "surface": {"background": "#123456"}})", "flora: not a hex colour: "},
      {R"({"width": 10, "height": 10, "palette": "nope", "composition": "x"})", "flora: unknown palette \"nope\"."},
      {R"({"width": 10, "height": 10, "palette": "#12345z"})", "flora: not a hex colour: "},
      {R"({"width": 10, "height": 10, "palette": {"blooms": ["#abc"], "leaf": "green", "stem": "#123",)"
       R"( "heart": "#123", "gold": "#123"}})",
       "flora: not a hex colour: "},
      {R"({"width": 10, "height": 10, "composition": "x", "flowers": ["nope"]})", composition},
      {R"({"width": 10, "height": 10, "flowers": ["rose", "nope"]})", "flora: unknown species \"nope\"."},
      {R"({"width": 10, "height": 10, "region": {"kind": "mask"}})", "flora: mask regions are not supported"},
      {R"([1, 2])", "flora: options must be a JSON object"},
      {R"({"width": 10,)", "flora: options must be a JSON object"},
  };
  for (const auto& row : rows) {
    const Outcome<FloraArt> art = flora(row.json);
    ASSERT_FALSE(art.ok()) << row.json;
    // Compares just as many characters as the row spells out, so a row may stop early, as "flora:
    // not a hex colour: " does without naming the colour. An actual message shorter than that
    // still fails, because substr then returns the shorter text.
    EXPECT_EQ(art.error.substr(0, row.error.size()), row.error) << row.json;
    // Messages that end in a list of ids end there (no trailing text).
    if (row.error.find("Known: ") != std::string::npos) {
      EXPECT_EQ(art.error, row.error) << row.json;
    }
  }
}

TEST(Flora, EveryStyleDrawsAndSharesItsStatsWithItsScene) {
  // Pins the number of styles and both ends of the list, so adding a style means updating these
  // lines too.
  ASSERT_EQ(style_names().size(), 15u);
  EXPECT_EQ(style_names().front(), "delft");
  EXPECT_EQ(style_names().back(), "sketch");
  for (const std::string& style : style_names()) {
    // No flowers are given here, so they come from the style, while the planting fixes the counts:
    // three blooms, and at least five elements once the two stems are added.
    const FloraArt art = draw(R"({"style": ")" + style + R"(", "width": 260, "height": 250, "seed": 3, )" +
                              kPlanted + "}");
    // Recounts the operations from the scene, so the figure in stats cannot drift from what is
    // really drawn.
    EXPECT_EQ(art.stats.ops, count_ops(art.scene.ops)) << style;
    EXPECT_EQ(art.stats.blooms, 3) << style;
    EXPECT_GE(art.stats.elements, 5) << style;
    EXPECT_GE(art.stats.emptiness, 0) << style;
    EXPECT_LE(art.stats.emptiness, 1) << style;
    EXPECT_TRUE(art.scene.background.has_value()) << style;
    EXPECT_EQ(art.scene.width, 260);
  }
}

TEST(Flora, FramesStartEmptyAndEndAtTheLastFrame) {
  // Covers three sources of a garden: a planted one, a named composition and a style left to its
  // own layout.
  for (const std::string& json : {planted(), std::string(R"({"width": 200, "height": 300, "composition": "specimen"})"),
                                  std::string(R"({"width": 400, "height": 300, "seed": 2, "style": "delft"})")}) {
    const FloraArt art = draw(json);
    // Time is clamped at both ends: 0 and -3 draw nothing, and 2 draws the same as 1.
    EXPECT_TRUE(art.frame(0).ops.empty()) << json;
    EXPECT_TRUE(art.frame(-3).ops.empty()) << json;
    EXPECT_EQ(ops_text(art.frame(2).ops), ops_text(art.frame(1).ops)) << json;
    EXPECT_EQ(art.frame(0.5).width, art.scene.width);
  }
}

TEST(Flora, OnlyStemsKeepTheirPartsAndTheFramesAreThoseOfADrawingThatKeepsAll) {
  for (const std::string& json : {planted(), std::string(R"({"width": 400, "height": 300, "seed": 2, "style": "delft"})")}) {
    const FloraArt lean = draw(json);
    const FloraArt full = draw(json, KeptParts::All);
    // The loop indexes both lists with the same i, so unequal sizes must stop the test first.
    ASSERT_EQ(lean.growth->copies.size(), full.growth->copies.size());
    int stems = 0;
    for (std::size_t i = 0; i < lean.growth->copies.size(); ++i) {
      const PaintedCopy& c = lean.growth->copies[i];
      ASSERT_FALSE(full.growth->copies[i].parts.empty()) << json << " copy " << i;
      if (c.type == "stem") {
        ++stems;
        // A stem needs its parts later because a partly grown one is painted afresh at a shorter
        // length. Other types are scaled from operations already painted, so their parts can be
        // dropped.
        EXPECT_TRUE(same_geometry(c.parts, full.growth->copies[i].parts)) << json << " copy " << i;
      } else {
        EXPECT_TRUE(c.parts.empty()) << json << " copy " << i;
      }
    }
    // Without a stem in the drawing, the geometry branch above would never run and the test would
    // prove little.
    EXPECT_GT(stems, 0) << json;
    for (const double t : {0.1, 0.3, 0.5, 0.7, 0.9, 1.0})
      EXPECT_EQ(ops_text(lean.frame(t).ops), ops_text(full.frame(t).ops)) << json << " at " << t;
  }
}

TEST(Flora, AGrowingStemIsRepaintedShorterAndOtherElementsOpenAboutTheirOrigin) {
  const FloraArt art = draw(planted());
  const FloraGrowth& g = *art.growth;
  ASSERT_FALSE(g.copies.empty());
  for (const PaintedCopy& c : g.copies) {
    // Halfway through its own growth.
    const double start = c.born / g.last_born * 0.86;
    // A stem is halfway after 0.1 and other types after 0.045, so a bloom starting at 0.43 is
    // sampled at 0.475.
    const double t = start + (c.type == "stem" ? 0.1 : 0.045);
    FloraArt only = art;
    // Works on a fresh FloraGrowth, because art and its copy point to the same one and trimming
    // that in place would spoil later rounds. The new object keeps last_born, so the single copy
    // still starts at its time in the whole garden.
    auto single = std::make_shared<FloraGrowth>(g);
    single->copies = {c};
    only.growth = single;
    const FloraScene partial = only.frame(t);
    if (c.type == "stem") {
      ASSERT_FALSE(partial.ops.empty());
      // Halfway through, the stem must differ from its finished painting. How it differs is not
      // checked here.
      EXPECT_NE(ops_text(partial.ops), ops_text(copy_ops(art, c)));
    } else {
      ASSERT_EQ(partial.ops.size(), 1u);
      const SceneOp& group = partial.ops[0];
      ASSERT_TRUE(group.matrix.has_value());
      // Halfway through the growth the eased scale is also one half, as smoothstep is symmetric
      // about its middle.
      const double k = smoothstep(0, 1, 0.5);
      EXPECT_NEAR((*group.matrix)[0], k, 1e-9);
      EXPECT_NEAR((*group.matrix)[3], k, 1e-9);
      // Scaling about a point p by k needs an offset of p * (1 - k). With p.x = 90 and k = 0.5 the
      // offset is 45, and 0.5 * 90 + 45 = 90, so the origin stays where it is.
      EXPECT_NEAR((*group.matrix)[4], c.origin.x * (1 - k), 1e-7);
      EXPECT_NEAR((*group.matrix)[5], c.origin.y * (1 - k), 1e-7);
      // The group holds the finished operations unchanged; the matrix alone makes the element look
      // smaller.
      EXPECT_EQ(ops_text(group.ops), ops_text(copy_ops(art, c)));
    }
    // At the exact start time nothing is drawn yet, so growth begins from empty.
    EXPECT_TRUE(only.frame(start).ops.empty()) << c.type;
  }
}

TEST(Flora, AnotherMaterialKeepsTheGardenAndAnotherPaletteOnlyColours) {
  // All parts are kept because the loop compares geometry for blooms as well as stems. Base
  // differs from each of the other two in a single option.
  const FloraArt base = draw(planted(R"(, "material": "watercolor", "palette": "cobalt")"), KeptParts::All);
  const FloraArt material = draw(planted(R"(, "material": "embroidery", "palette": "cobalt")"), KeptParts::All);
  const FloraArt palette = draw(planted(R"(, "material": "watercolor", "palette": "tovrel")"), KeptParts::All);
  EXPECT_EQ(material.stats.elements, base.stats.elements);
  ASSERT_EQ(material.growth->copies.size(), base.growth->copies.size());
  for (std::size_t i = 0; i < base.growth->copies.size(); ++i) {
    const PaintedCopy& a = base.growth->copies[i];
    const PaintedCopy& b = material.growth->copies[i];
    EXPECT_EQ(a.element, b.element);
    // Birth times and origins are compared exactly, not within a tolerance, so the choice of
    // material must not disturb the numbers that lay out the garden.
    EXPECT_EQ(a.born, b.born);
    EXPECT_EQ(a.origin, b.origin);
    EXPECT_TRUE(same_geometry(a.parts, b.parts)) << i;
  }
  // The two palettes must agree in the text taken with false and differ in the full text, so
  // whatever separates them lies in what that flag leaves out.
  EXPECT_EQ(ops_text(palette.scene.ops, false), ops_text(base.scene.ops, false));
  EXPECT_NE(ops_text(palette.scene.ops), ops_text(base.scene.ops));
}

TEST(Flora, PlantedBloomsKeepTheirPlaceSizeAndFacing) {
  const FloraArt art = draw(planted(), KeptParts::All);
  // Copied out of the temporary outcome, because the rows below hold a reference to the species
  // and need it to stay alive.
  const FlowerSpecies rose = *resolve_species(SpeciesRef("rose")).value;
  const FlowerSpecies lily = *resolve_species(SpeciesRef("lily")).value;
  const struct {
    int index;
    const FlowerSpecies& species;
    Point at;
    double radius, facing;
    int variant;
  } rows[] = {{0, rose, {90, 80}, 26, -1.2, 1}};
  for (const auto& row : rows) {
    // Repeats the random stream of a planted bloom: the drawing's seed of 5, then the fork "grow",
    // then "pb" with the bloom's index, here "pb0". Renaming a fork changes every planted bloom.
    Rng g = Rng(5.0).fork("grow").fork("pb" + std::to_string(row.index));
    // The tilt must be drawn before the flower is built from the same stream; swapping the two
    // would shift the numbers and give another flower.
    const double tilt = g.range(row.species.tilt[0], row.species.tilt[1]);
    const Flower expected = build_flower(row.species, g, row.at, row.radius, row.facing, tilt, row.variant, 0.8);
    bool found = false;
    // Searches all copies, so the test does not rely on where the bloom stands in painting order.
    for (const PaintedCopy& c : art.growth->copies) found = found || same_geometry(c.parts, expected.parts);
    EXPECT_TRUE(found) << row.index;
  }
  // A bloom's facing and place are its own: moving another planted item or
  // changing the sway does not move it.
  const FloraArt swayed = draw(planted(R"(, "sway": 0.2)"), KeptParts::All);
  const auto blooms = [](const FloraArt& a) {
    std::vector<std::vector<FlowerPart>> out;
    for (const PaintedCopy& c : a.growth->copies)
      if (c.type == "bloom") out.push_back(c.parts);
    return out;
  };
  const auto a = blooms(art), b = blooms(swayed);
  // Both counts are checked first, since the loop pairs the blooms by index.
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(same_geometry(a[i], b[i])) << i;
}

TEST(Flora, PlantedFlowerIndexesWrapAndItemsWithMissingNumbersAreLeftOut) {
  // The flower text is added as the last member of the bloom, so it starts with a comma. Variant,
  // detail and facing are fixed, which leaves the species as the one thing that changes.
  const auto bloom_with = [](const std::string& flower) {
    return R"({"width": 200, "height": 200, "seed": 4, "flowers": ["rose", "lily"], "detail": 1, "plant": {"blooms": )"
           R"([{"at": [100, 100], "radius": 30, "facing": -1, "variant": 0)" +
           flower + "}]}}";
  };
  // With two flowers the index wraps modulo 2, and negatives wrap upwards: 5 becomes 1, -2 becomes
  // 0 and -1 becomes 1. A bare C++ remainder would give -1 for the last of these.
  const struct {
    std::string flower;
    std::string same_as;
  } rows[] = {{R"(, "flower": -1)", R"(, "flower": 1)"},
              {R"(, "flower": 5)", R"(, "flower": 1)"},
              {R"(, "flower": -2)", R"(, "flower": 0)"},
              {R"(, "flower": 2)", R"(, "flower": 0)"}};
  for (const auto& row : rows)
    EXPECT_EQ(ops_text(draw(bloom_with(row.flower)).scene.ops), ops_text(draw(bloom_with(row.same_as)).scene.ops))
        << row.flower;
  // Shows that indexes 0 and 1 really draw differently; otherwise the rows above would pass
  // without any wrapping.
  EXPECT_NE(ops_text(draw(bloom_with(R"(, "flower": 0)")).scene.ops),
            ops_text(draw(bloom_with(R"(, "flower": 1)")).scene.ops));

  // Two stems drop out, one for a null coordinate and one for having a single width. Three blooms
  // drop out, for a null position, a null radius and a missing facing. The last bloom stays,
  // because a null flower does not count as a missing number.
  const std::string broken =
      R"({"width": 260, "height": 250, "seed": 5, "plant": {)"
      R"("stems": [{"line": [[10, 10], [null, 50]], "widths": [2, 1]}, {"line": [[10, 10], [20, 50]], "widths": [2]},)"
      R"( {"line": [[10, 10], [20, 50]], "widths": [2, 1]}],)"
      R"( "blooms": [{"at": [null, 50], "radius": 10, "facing": 0}, {"at": [50, 50], "radius": null, "facing": 0},)"
      R"( {"at": [50, 50], "radius": 10}, {"at": [80, 80], "radius": 12, "facing": 1, "flower": null}]}})";
  const FloraArt art = draw(broken);
  EXPECT_EQ(art.stats.blooms, 1);
  int kept_stems = 0;
  for (const PaintedCopy& c : art.growth->copies)
    for (const FlowerPart& p : c.parts) {
      EXPECT_TRUE(testing::finite_part(p));
      // Matches the surviving stem by its exact two points. A plain draw() is enough, since stems
      // keep their parts; blooms have none here and are counted through stats instead.
      kept_stems += p.kind == "stem" && p.rib == Polyline{{10, 10}, {20, 50}} ? 1 : 0;
    }
  EXPECT_EQ(kept_stems, 1);
}

}  // namespace
}  // namespace quillora::flora
