/*
 * Checks the callbacks a caller can lend to flora: mask tests that decide where a garden may grow,
 * and a paint function that takes the place of a built-in material. The options stay JSON text,
 * and a mask record picks its callback by index into hooks.masks. A callback reports trouble by
 * writing a message to the failure slot of its hooks, and flora then fails with that message.
 * Drawings are compared as SVG text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flowers/flora.hpp"
#include "flowers/svg_writer.hpp"

namespace quillora::flora {
namespace {

/// A small free garden over the given region record.
std::string garden(const std::string& region, const std::string& more = "") {
  // more is pasted in as raw text before the closing brace, so it has to start with a comma. The
  // fixed seed makes two gardens comparable.
  return R"({"width": 300, "height": 200, "seed": 4, "bloomSize": 30, "region": )" + region + more + "}";
}

// The same area as carved below, written as data: the full canvas less an ellipse. Change both
// together, or the test that compares them loses its meaning.
const std::string kCarved =
    R"({"kind": "subtract", "region": {"kind": "rect", "x": 0, "y": 0, "width": 300, "height": 200},)"
    R"( "holes": [{"kind": "ellipse", "cx": 150, "cy": 100, "rx": 70, "ry": 60}]})";
const std::string kMask = R"({"kind": "mask", "bounds": [0, 0, 300, 200], "mask": 0})";

bool carved(double x, double y) {
  const double dx = (x - 150) / 70;
  const double dy = (y - 100) / 60;
  // Points on the canvas edge count as inside and points on the ellipse count as part of the hole,
  // as in the rect and ellipse records. A boundary decided otherwise could change the drawing.
  return x >= 0 && x <= 300 && y >= 0 && y <= 200 && !(dx * dx + dy * dy <= 1);
}

std::string svg(const Outcome<FloraArt>& art) {
  EXPECT_TRUE(art.ok()) << art.error;
  return art.ok() ? to_svg(art.value->scene, {}) : std::string();
}

TEST(FloraHooks, AMaskRegionGrowsWhereItsTestSaysAsTheSameRegionWrittenAsData) {
  FloraHooks hooks;
  hooks.masks = {carved};
  const std::string masked = svg(flora(garden(kMask), KeptParts::Stems, &hooks));
  EXPECT_EQ(masked, svg(flora(garden(kCarved))));
  // Rules out a mask that is never asked, which would draw the plain rectangle.
  EXPECT_NE(masked, svg(flora(garden(R"({"kind": "rect", "x": 0, "y": 0, "width": 300, "height": 200})"))));
}

TEST(FloraHooks, MaskRecordsAreRefusedWithoutHooksOrWithAnIndexTheyDoNotLend) {
  FloraHooks hooks;
  hooks.masks = {carved};
  // One mask is lent, so index 0 is the only valid one, and bounds of three numbers are refused
  // too. The last row cuts the final "0}" off kMask and writes "2}" in its place, which puts a bad
  // index inside a hole and shows that nested records are checked.
  const struct {
    std::string region;
    const FloraHooks* hooks;
    const char* error;
  } rows[] = {
      {kMask, nullptr, "flora: mask regions are not supported"},
      {R"({"kind": "mask", "bounds": [0, 0, 300, 200], "mask": 1})", &hooks, "flora: not a region: mask"},
      {R"({"kind": "mask", "bounds": [0, 0, 300], "mask": 0})", &hooks, "flora: not a region: mask"},
      {R"({"kind": "subtract", "region": {"kind": "rect", "x": 0, "y": 0, "width": 9, "height": 9}, "holes": [)" +
           kMask.substr(0, kMask.size() - 2) + "2}]}",
       &hooks, "flora: not a region: mask"},
  };
  for (const auto& row : rows) {
    const Outcome<FloraArt> art = flora(garden(row.region), KeptParts::Stems, row.hooks);
    ASSERT_FALSE(art.ok()) << row.region;
    EXPECT_EQ(art.error, row.error) << row.region;
  }
}

TEST(FloraHooks, AFailingHookFailsTheDrawingWithItsMessage) {
  FloraHooks mask_fails;
  mask_fails.masks = {[&](double, double) {
    *mask_fails.failure = "flora: the mask test failed: no";
    return false;
  }};
  const Outcome<FloraArt> masked = flora(garden(kMask), KeptParts::Stems, &mask_fails);
  ASSERT_FALSE(masked.ok());
  EXPECT_EQ(masked.error, "flora: the mask test failed: no");

  FloraHooks paint_fails;
  paint_fails.paint = [&](const FlowerPart&, PaintContext&, std::vector<SceneOp>&) {
    *paint_fails.failure = "flora: material \"mine\" failed to paint: no";
  };
  const Outcome<FloraArt> painted =
      flora(garden(kCarved, R"(, "material": {"name": "mine", "surface": "paper"})"), KeptParts::Stems, &paint_fails);
  ASSERT_FALSE(painted.ok());
  EXPECT_EQ(painted.error, "flora: material \"mine\" failed to paint: no");
}

TEST(FloraHooks, AMaterialRecordPaintsEveryPartWithItsLabelledGeneratorAndItsFramesToo) {
  FloraHooks hooks;
  int calls = 0;
  hooks.paint = [&](const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
    ++calls;
    // The seed of the part's own generator, where the test can read it back.
    out.push_back(SceneOp::fill({Subpath{part.outline, true, false}}, std::string("#123456"),
                                static_cast<double>(context.rng.base())));
  };
  const std::string options = garden(kCarved, R"(, "material": {"name": "mine", "surface": "ink"})");
  const Outcome<FloraArt> art = flora(options, KeptParts::Stems, &hooks);
  ASSERT_TRUE(art.ok()) << art.error;
  // Each call pushes one op, so equal counts mean that nothing else painted and no op was dropped.
  EXPECT_EQ(static_cast<int>(art.value->scene.ops.size()), calls);
  EXPECT_GT(calls, 0);
  // The record's own surface, as a material's default.
  ASSERT_TRUE(art.value->scene.background.has_value());
  EXPECT_EQ(std::get<std::string>(*art.value->scene.background), "#10233f");
  for (const SceneOp& op : art.value->scene.ops) EXPECT_EQ(std::get<std::string>(op.paint), "#123456");
  // The same drawing again: the same generators, so the same ops.
  const Outcome<FloraArt> again = flora(options, KeptParts::Stems, &hooks);
  EXPECT_EQ(svg(art), svg(again));
  // A growing stem is painted again through the hook.
  const int before = calls;
  EXPECT_FALSE(art.value->frame(0.1).ops.empty());
  // frame paints after flora has returned, so whatever the callback captures by reference, here
  // calls, must live as long as frames are asked for.
  EXPECT_GT(calls, before);
  // Without the hook the record is refused.
  const Outcome<FloraArt> refused = flora(options);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error, "flora: custom materials are not supported");
}

}  // namespace
}  // namespace quillora::flora
