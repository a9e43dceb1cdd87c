/*
 * Checks how the JSON options shape a drawing: which values are clamped, dropped or taken as
 * absent, which ones enter the id prefix, and how parts are painted. The text goes through flora
 * to a FloraArt, whose growth keeps the painted copies and their parts; paint_part can paint such
 * a part again for comparison with the finished scene. Ops are compared as full-precision text, so
 * a small numeric difference is enough to fail. The tests that repaint parts ask for
 * KeptParts::All.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "flowers/flora.hpp"
#include "flowers/flora_growth.hpp"
#include "flowers/flora_options.hpp"
#include "flora_checks.hpp"

namespace quillora::flora {
namespace {

using testing::copy_ops;
using testing::draw;
using testing::ops_text;


// Holds members without the outer braces, so a test can add more of them or replace the seed
// before the object is closed.
const std::string kBase =
    R"("width": 260, "height": 250, "seed": 5, "plant": {"stems": [{"line": [[40, 230], [70, 160], [90, 90]],)"
    R"( "widths": [3, 1]}], "blooms": [{"at": [90, 80], "radius": 26, "facing": -1.2},)"
    R"( {"at": [170, 120], "radius": 18, "facing": 0.3}]})";

// more must be empty or start with a comma, since it follows the last member directly.
std::string with(const std::string& more) { return "{" + kBase + more + "}"; }

TEST(FloraOptions, APartPaintedTwiceUnderItsLabelGivesTheSameOps) {
  for (const char* material : {"watercolor", "najeon", "embroidery", "stainedGlass"}) {
    const FloraArt art = draw(with(std::string(R"(, "material": ")") + material + "\""), KeptParts::All);
    for (const PaintedCopy& c : art.growth->copies) {
      std::vector<SceneOp> again;
      for (std::size_t k = 0; k < c.parts.size(); ++k) {
        // Element, copy and k form the label of the part's generator, so they must be the ones
        // used in the drawing or the random marks would differ. Painting twice in a row catches a
        // generator that carries state from one call to the next.
        const std::vector<SceneOp> first = paint_part(*art.growth, c.parts[k], c.element, c.copy, k);
        const std::vector<SceneOp> second = paint_part(*art.growth, c.parts[k], c.element, c.copy, k);
        EXPECT_EQ(ops_text(first), ops_text(second)) << material;
        again.insert(again.end(), first.begin(), first.end());
      }
      // The parts joined in order must equal the copy's slice of the scene, so no op may be added
      // between them or after them.
      EXPECT_EQ(ops_text(again), ops_text(copy_ops(art, c))) << material << " element " << c.element;
    }
  }
}

void paint_with_label(const FlowerPart&, PaintContext& context, std::vector<SceneOp>& out) {
  // The generator's seed, the detail and the surface, written where a test can read them.
  out.push_back(SceneOp::stroke({}, std::to_string(context.rng.base()) + " " + context.surface, context.detail));
}

TEST(FloraOptions, EachPartIsPaintedWithItsOwnLabelledGenerator) {
  const FloraArt art = draw(with(R"(, "surface": "ink", "detail": 0.6)"), KeptParts::All);
  // A copy, so that changing the material leaves the drawing itself alone. It holds only a pointer
  // to the recorder, which must live until the last paint_part call.
  FloraGrowth probe = *art.growth;
  const FloraMaterial recorder{"recorder", "", "paper", paint_with_label};
  probe.material = &recorder;
  // The recorder ignores the part, so any part will do; front needs at least one copy with one
  // part.
  const FlowerPart part = art.growth->copies.front().parts.front();
  const struct {
    int element, copy;
    std::size_t k;
    const char* label;
  } rows[] = {{12, 0, 3, "paint12.0.3"}, {0, 0, 0, "paint0.0.0"}, {3, 5, 10, "paint3.5.10"}};
  for (const auto& row : rows) {
    const std::vector<SceneOp> ops = paint_part(probe, part, row.element, row.copy, row.k);
    ASSERT_EQ(ops.size(), 1u);
    // The label is "paint" followed by element, copy and k joined by dots, forked from the
    // drawing's seed of 5: element 12, copy 0 and part 3 give paint12.0.3. The colour after the
    // space is the base of the ink surface.
    EXPECT_EQ(std::get<std::string>(ops[0].paint), std::to_string(Rng(5.0).fork(row.label).base()) + " #10233f");
    EXPECT_EQ(ops[0].width, 0.6);
  }
}

TEST(FloraOptions, CopiesAreDrawnByLayerThenByBirth) {
  // Lower ranks come earlier in the scene and so lie underneath. A type not named here gets rank 4
  // and ends on top.
  const auto rank = [](const std::string& type) {
    return type == "stem" ? 1 : type == "leaf" || type == "tendril" ? 2 : type == "spray" ? 3 : 4;
  };
  for (const std::string& json : {with(""), std::string(R"({"width": 400, "height": 300, "seed": 3})")}) {
    const FloraArt art = draw(json);
    const std::vector<PaintedCopy>& copies = art.growth->copies;
    for (std::size_t i = 1; i < copies.size(); ++i) {
      const int a = rank(copies[i - 1].type), b = rank(copies[i].type);
      // Within one rank only a step back in born fails; equal values may stand in either order.
      EXPECT_TRUE(a < b || (a == b && copies[i - 1].born <= copies[i].born)) << json << " at " << i;
    }
  }
}

TEST(FloraOptions, BloomSizeThatIsNotAPositiveNumberCountsAsAbsent) {
  const FloraArt absent = draw(with(""));
  for (const char* value : {"0", "-4", "null", "\"30\"", "[]"}) {
    const FloraArt art = draw(with(std::string(R"(, "bloomSize": )") + value));
    // The prefix is compared as well as the ops, so an ignored value must not leak into the id
    // either.
    EXPECT_EQ(art.id_prefix, absent.id_prefix) << value;
    EXPECT_EQ(ops_text(art.scene.ops), ops_text(absent.scene.ops)) << value;
  }
  // Gives the loop above its meaning: a usable size must change the prefix, or the equalities
  // would hold for any input.
  EXPECT_NE(draw(with(R"(, "bloomSize": 30)")).id_prefix, absent.id_prefix);
  // Free growth with a zero bloom size finishes too.
  EXPECT_TRUE(flora(R"({"width": 300, "height": 200, "bloomSize": 0, "composition": "specimen"})").ok());
}

TEST(FloraOptions, DetailIsClampedToZeroToOne) {
  const struct {
    const char* given;
    const char* same_as;
  } rows[] = {{"5", "1"}, {"1.0001", "1"}, {"-2", "0"}};
  for (const auto& row : rows) {
    const FloraArt a = draw(with(std::string(R"(, "detail": )") + row.given));
    const FloraArt b = draw(with(std::string(R"(, "detail": )") + row.same_as));
    // Equal prefixes mean that detail is clamped before it enters the id, so 5 and 1 name the same
    // drawing.
    EXPECT_EQ(a.id_prefix, b.id_prefix) << row.given;
    EXPECT_EQ(ops_text(a.scene.ops), ops_text(b.scene.ops)) << row.given;
    EXPECT_EQ(a.growth->detail, b.growth->detail);
  }
  EXPECT_EQ(draw(with(R"(, "detail": 7)")).growth->detail, 1);
}

TEST(FloraOptions, ExcludeRectanglesWithMissingNumbersAreLeftOut) {
  // A null pointer stands for a missing exclude key and gives an empty list.
  EXPECT_EQ(exclude_rects(nullptr).size(), 0u);
  // Two of the seven entries survive. A null, a missing height, a quoted number and a bare 7 are
  // dropped, and so is 1e999, which is too large for a double.
  const auto parsed = parse_json(
      R"([{"x": 1, "y": 2, "width": 3, "height": 4}, {"x": null, "y": 2, "width": 3, "height": 4},)"
      R"( {"x": 1, "y": 2, "width": 3}, {"x": 1, "y": "2", "width": 3, "height": 4}, 7,)"
      R"( {"x": 1e999, "y": 2, "width": 3, "height": 4}, {"x": 5, "y": 6, "width": 7, "height": 8}])");
  ASSERT_TRUE(parsed);
  const std::vector<Rect> rects = exclude_rects(&*parsed);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].x, 1);
  // The last entry moves up to index 1, so the survivors keep their order.
  EXPECT_EQ(rects[1].height, 8);
  // A drawing with a broken rectangle draws as one without it.
  const std::string good = R"({"x": 150, "y": 20, "width": 60, "height": 60})";
  const FloraArt a = draw(R"({"width": 400, "height": 300, "seed": 8, "exclude": [)" + good +
                          R"(, {"x": null, "y": 0, "width": 10, "height": 10}]})");
  const FloraArt b = draw(R"({"width": 400, "height": 300, "seed": 8, "exclude": [)" + good + "]}");
  EXPECT_EQ(ops_text(a.scene.ops), ops_text(b.scene.ops));
}

TEST(FloraOptions, NothingGrowsInsideAKeepOutRectangle) {
  const Rect keep{140, 60, 120, 90};
  const auto inside = [&](Point p) {
    // The comparisons are strict, so a point exactly on the rectangle's edge passes.
    return keep.x < p.x && p.x < keep.x + keep.width && keep.y < p.y && p.y < keep.y + keep.height;
  };
  // Many seeds are tried, because whether growth heads for the rectangle depends on the random
  // numbers.
  for (int seed = 1; seed <= 50; ++seed) {
    const FloraArt art = draw(R"({"width": 400, "height": 300, "seed": )" + std::to_string(seed) +
                              R"(, "exclude": [{"x": 140, "y": 60, "width": 120, "height": 90}]})");
    for (const PaintedCopy& c : art.growth->copies)
      for (const FlowerPart& part : c.parts) {
        // A stem is grown point by point along its rib; every other part is
        // tested whole (outline and cluster).
        std::vector<Point> points = part.kind == "stem" && part.rib ? *part.rib : part.outline;
        // The cluster's small outlines join the same list, so one of them reaching in fails even
        // when the main outline stays clear.
        if (part.cluster)
          for (const Polyline& small : *part.cluster) points.insert(points.end(), small.begin(), small.end());
        for (const Point& p : points) ASSERT_FALSE(inside(p)) << "seed " << seed << " " << c.type << " " << part.kind;
      }
  }
}

TEST(FloraOptions, RegionRecords) {
  // Edges count as inside: (30, 15) is the far corner of the rect. A missing ry takes the value of
  // rx, so the first ellipse is a circle, which holds (0, 10) but not (8, 8), as 64 + 64 exceeds
  // 100. Polygon points may be pairs or objects with x and y, even mixed in one list.
  const struct {
    const char* json;
    Point inside, outside;
  } rows[] = {
      {R"({"kind": "rect", "x": 10, "y": 10, "width": 20, "height": 5})", {30, 15}, {31, 15}},
      {R"({"kind": "ellipse", "cx": 0, "cy": 0, "rx": 10})", {0, 10}, {8, 8}},
      {R"({"kind": "ellipse", "cx": 0, "cy": 0, "rx": 10, "ry": 2})", {9, 0}, {0, 3}},
      {R"({"kind": "polygon", "points": [[0, 0], [10, 0], {"x": 0, "y": 10}]})", {2, 2}, {8, 8}},
      {R"({"kind": "subtract", "region": {"kind": "rect", "x": 0, "y": 0, "width": 10, "height": 10},)"
       R"( "holes": [{"kind": "rect", "x": 4, "y": 4, "width": 2, "height": 2}]})",
       {1, 1},
       {5, 5}},
  };
  for (const auto& row : rows) {
    const Outcome<Region> region = region_from_json(*parse_json(row.json));
    ASSERT_TRUE(region.ok()) << row.json << region.error;
    EXPECT_TRUE(region.value->contains(row.inside.x, row.inside.y)) << row.json;
    EXPECT_FALSE(region.value->contains(row.outside.x, row.outside.y)) << row.json;
  }
  for (const char* bad : {R"({"kind": "rect", "x": 1})", R"({"kind": "star"})", R"({"x": 1})",
                          R"({"kind": "subtract", "region": {"kind": "mask"}})"}) {
    const Outcome<Region> region = region_from_json(*parse_json(bad));
    EXPECT_FALSE(region.ok()) << bad;
  }
  // The error of the inner region becomes the error of the whole record. No hooks are passed here,
  // so the mask is refused before its missing bounds matter.
  EXPECT_EQ(region_from_json(*parse_json(R"({"kind": "subtract", "region": {"kind": "mask"}})")).error,
            "flora: mask regions are not supported");
}

TEST(FloraOptions, IdPrefixFollowsTheDrawingNotUnrelatedKeys) {
  const FloraArt base = draw(with(""));
  // regex_match tests the whole string, so nothing may stand before the letters or after the
  // hyphen. Starting with a letter lets the prefix open an XML id.
  EXPECT_TRUE(std::regex_match(base.id_prefix, std::regex("fl[0-9a-z]+-"))) << base.id_prefix;
  EXPECT_EQ(draw(with("")).id_prefix, base.id_prefix);
  for (const char* unrelated : {R"(, "sway": 0.3)", R"(, "sprays": ["fern"])", R"(, "padding": 9)"})
    EXPECT_EQ(draw(with(unrelated)).id_prefix, base.id_prefix) << unrelated;
  // The quoted "5" must give another prefix than the number 5, so the type of the seed counts as
  // well as its digits.
  for (const char* seed : {"6", "\"5\""}) {
    std::string other = kBase;
    // 9 is the length of the seed member as spelled in kBase. If that spelling changes, find
    // returns npos and replace throws std::out_of_range.
    other.replace(other.find("\"seed\": 5"), 9, std::string("\"seed\": ") + seed);
    EXPECT_NE(draw("{" + other + "}").id_prefix, base.id_prefix) << seed;
  }
  for (const char* related :
       {R"(, "material": "neon")", R"(, "palette": "cobalt")", R"(, "density": 0.4)", R"(, "detail": 0.3)"})
    EXPECT_NE(draw(with(related)).id_prefix, base.id_prefix) << related;
}

}  // namespace
}  // namespace quillora::flora
