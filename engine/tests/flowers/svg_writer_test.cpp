/*
 * Pins the exact text that paths and scenes become as SVG, from the smallest piece up. Numbers and
 * thinned outlines come first, then path data built from them, then whole documents with opacity,
 * clips and shared definitions, and last the percent-encoded data URL. Most expected values are
 * literal strings, so a change in attribute order, spacing or id numbering fails here even if the
 * drawing would look the same. Each test builds its own input, and only the two small helpers are
 * shared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/path_data.hpp"
#include "flowers/svg_data_url.hpp"
#include "flowers/svg_writer.hpp"

namespace quillora::flora {
namespace {

// The search resumes one character after each hit, not after the whole match, so overlapping
// matches count too.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

Subpath line(Polyline pts, bool closed = false, bool smooth = false) { return {std::move(pts), closed, smooth}; }

// Halves round upwards, not away from zero: 0.05 is half a tenth and gives ".1", while -0.05 gives
// "0" without a minus sign. -0.06 is past the half and gives "-.1".
TEST(FloraSvgWriter, WritesNumbersInTenths) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.04, "0"}, {-0.04, "0"}, {-0.05, "0"}, {0.05, ".1"}, {12.36, "12.4"}, {0.5, ".5"},
               {-0.5, "-.5"}, {-12.36, "-12.4"}, {100000, "100000"}, {3, "3"}, {-0.06, "-.1"}};
  for (const auto& c : cases) {
    // The point is repeated because a subpath of one point draws nothing. Cutting at the first
    // blank leaves "M" and the x value, since the y of 0 follows after a blank.
    const std::string d = encode_path_data({line({{c.value, 0}, {c.value, 0}})}, 0.08);
    EXPECT_EQ(d.substr(0, d.find(' ')), std::string("M") + c.text) << c.value;
  }
  // A negative number follows without a blank; the others after one blank.
  EXPECT_EQ(encode_path_data({line({{1, 2}, {0.5, -1}, {2, 2}}, true)}, 0.08), "M1 2l-.5-3 1.5 3z");
}

TEST(FloraSvgWriter, WholeTenthsReadAsTheirRoundedValue) {
  // Whole tenths are written from their digits: the text must be the one
  // String(round_to(t / 10, 1)) gives, less the zero before the point.
  const auto expected = [](double t) {
    std::string text = js_number_text(round_to(t / 10, 1));
    // rfind with position 0 tests only for a prefix, so "10.5" keeps its zero. "0.5" becomes ".5",
    // and in "-0.5" the zero sits at index 1, after the sign.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return text;
  };
  // Covers negative zero, one and two digits, both sides of the signed 32-bit limits, and sizes up
  // to 1e16, where a shortcut through a narrower integer would give other digits.
  std::vector<double> values = {0, -0.0, 1, -1, 9, 10, -10, 11, 99, 100, 101, 2147483647, -2147483647, 2147483648,
                                -2147483648, 2147483649, 1e15, -1e15, 1e16, 123456789012.0};
  // Runs through 1, 10, 73, 514 and so on, so the values spread over all magnitudes below 1e12.
  // Adding 5 changes the last digit, as in 73 and 78, and each value is tried with both signs.
  for (double t = 1; t < 1e12; t = t * 7 + 3) values.insert(values.end(), {t, -t, t + 5, -(t + 5)});
  for (const double t : values) EXPECT_EQ(tenths_text(t), expected(t)) << t;
}

TEST(FloraSvgWriter, SimplifiesAndKeepsCorners) {
  // The 0.01 bumps are far below the tolerance of 1, so only the low point count can be what keeps
  // them.
  const Polyline four = {{0, 0}, {1, 0.01}, {2, 0}, {3, 0.01}};
  EXPECT_EQ(simplify_path(four, false, 1, false), four);  // fewer than 5 points stay
  Polyline straight;
  // Eleven points whose 0.01 zigzag lies within the tolerance of 0.08, so only the two ends
  // remain. A tolerance of 0 turns thinning off and returns all eleven.
  for (int i = 0; i <= 10; ++i) straight.push_back({i * 1.0, (i % 2) * 0.01});
  EXPECT_EQ(simplify_path(straight, false, 0.08, false), (Polyline{{0, 0}, {10, 0}}));
  EXPECT_EQ(simplify_path(straight, false, 0, false), straight);
  // A smooth closed square sampled densely keeps its four corners and their neighbours.
  Polyline square;
  // Each side adds its starting corner and leaves the end corner to the next side. That gives 40
  // points without duplicates, and the closing point is not repeated.
  for (int i = 0; i < 10; ++i) square.push_back({i * 1.0, 0});
  for (int i = 0; i < 10; ++i) square.push_back({10, i * 1.0});
  for (int i = 0; i < 10; ++i) square.push_back({10 - i * 1.0, 10});
  for (int i = 0; i < 10; ++i) square.push_back({0, 10 - i * 1.0});
  // The tolerance is far larger than the square, so distance alone would give no reason to keep a
  // point; what stays must stay for its corner.
  const Polyline kept = simplify_path(square, true, 1e9, true);
  for (const Point corner : {Point{0, 0}, Point{10, 0}, Point{10, 10}, Point{0, 10}})
    EXPECT_NE(std::find(kept.begin(), kept.end(), corner), kept.end()) << corner.x << "," << corner.y;
  // (9,0) and (10,1) lie on either side of the corner (10,0), while (5,0) is in the middle of a
  // side and must go.
  EXPECT_NE(std::find(kept.begin(), kept.end(), Point{9, 0}), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), Point{10, 1}), kept.end());
  EXPECT_EQ(std::find(kept.begin(), kept.end(), Point{5, 0}), kept.end());
}

TEST(FloraSvgWriter, SmoothPathsUseShorthandCurves) {
  const Polyline circle = ellipse_points({50, 50}, 40, 12);
  const std::string d = encode_path_data({line(circle, true, true)}, 0.08);
  EXPECT_EQ(d.substr(0, 5), "M90 5");
  EXPECT_EQ(d.substr(0, 7), "M90 50c");  // the first curve always in full, no blank after a letter
  EXPECT_NE(d.find('s'), std::string::npos);  // a regular circle continues smoothly
  EXPECT_EQ(occurrences(d, "c") + occurrences(d, "s") >= 2, true);
  EXPECT_EQ(d.back(), 'z');
  // A minus sign already separates two numbers, so a blank before one would be wasted.
  EXPECT_EQ(d.find(" -"), std::string::npos);
  EXPECT_EQ(encode_path_data({line({{1, 1}})}, 0.08), "");  // one point draws nothing
}

TEST(FloraSvgWriter, EmptySceneAndBackground) {
  FloraScene scene;
  scene.width = 120;
  scene.height = 80.5;
  EXPECT_EQ(to_svg(scene),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 80.5\" width=\"120\" height=\"80.5\" "
            "stroke-linecap=\"round\" stroke-linejoin=\"round\" style=\"isolation:isolate\"></svg>");
  scene.background = std::string("#fdfcf7");
  SvgOptions options;
  // The title loses its markup characters instead of having them escaped: "<", ">" and "&" vanish
  // and the rest stays, which gives "A brose/b".
  options.title = "A <b>&rose</b>";
  const std::string svg = to_svg(scene, options);
  EXPECT_NE(svg.find("<title>A brose/b</title><rect width=\"120\" height=\"80.5\" fill=\"#fdfcf7\"/></svg>"), std::string::npos);
  // A plain background colour needs no definition, so the section is left out altogether.
  EXPECT_EQ(svg.find("<defs>"), std::string::npos);
}

TEST(FloraSvgWriter, OpacityGroupsAndBlend) {
  const std::vector<Subpath> tri = {line({{0, 0}, {10, 0}, {0, 10}}, true)};
  FloraScene scene{100, 100, std::nullopt, {}};
  // The three opacities take three paths: 0 drops the shape, 0.996 rounds to 1 and so needs no
  // attribute, and 0.5 is written out.
  scene.ops.push_back(SceneOp::fill(tri, std::string("#111111"), 0.0));
  scene.ops.push_back(SceneOp::fill(tri, std::string("#222222"), 0.996));
  scene.ops.push_back(SceneOp::fill(tri, std::string("#333333"), 0.5));
  // The only child has an opacity below zero, which counts as invisible just like 0.
  SceneOp vanishing = SceneOp::group({SceneOp::fill(tri, std::string("#444444"), -1)});
  scene.ops.push_back(vanishing);
  SceneOp stroke = SceneOp::stroke(tri, std::string("#555555"), 1.234, 0.404);
  stroke.cap = "butt";
  stroke.blend = "multiply";
  SceneOp group = SceneOp::group({stroke});
  // Matrix entries keep four decimals, so 2.00004 becomes 2 and -3.123456 becomes -3.1235. Stroke
  // width and opacity keep two: 1.234 gives 1.23 and 0.404 gives 0.4.
  group.matrix = std::array<double, 6>{1, 0, 0, 1, 2.00004, -3.123456};
  group.clip = std::vector<Subpath>{line({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, true)};
  group.opacity = 0.25;
  scene.ops.push_back(group);
  // The first option is put before each generated id, so the clip becomes "g7-0".
  const std::string svg = to_svg(scene, {"g7-", 0.08, std::nullopt});
  EXPECT_EQ(svg.find("#111111"), std::string::npos);
  EXPECT_EQ(svg.find("#444444"), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M0 0l10 0-10 10z\" fill=\"#222222\"/>"), std::string::npos);
  // A shape fades its one paint; a group fades as a whole.
  EXPECT_NE(svg.find("fill=\"#333333\" fill-opacity=\"0.5\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<g opacity=\"0.25\" clip-path=\"url(#g7-0)\" transform=\"matrix(1 0 0 1 2 -3.1235)\">"),
            std::string::npos);
  EXPECT_NE(svg.find("<clipPath id=\"g7-0\"><path d=\"M0 0l50 0 0 50-50 0z\"/></clipPath>"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"none\" stroke=\"#555555\" stroke-width=\"1.23\" stroke-linecap=\"butt\" "
                     "stroke-opacity=\"0.4\" style=\"mix-blend-mode:multiply\"/>"),
            std::string::npos);
}

TEST(FloraSvgWriter, SharesGradientStopsAndLongPaths) {
  Gradient a{Gradient::Type::Linear, {0, 0}, {0, 10}, {}, 0, {{0, "#ff0000", std::nullopt}, {1, "#0000ff", 0.5}}};
  // Differs from the first gradient only in its end point, so it can refer to that one for its
  // stops and units.
  Gradient b = a;
  b.to = {10, 0};
  // Holds the same stops but is of the other type, and is written with its own copy of them. The
  // radius shows coordinates rounding to tenths: 4.25 gives 4.3.
  Gradient radial{Gradient::Type::Radial, {}, {}, {5, 5}, 4.25, a.stops};
  const std::vector<Subpath> small = {line({{0, 0}, {1, 0}, {0, 1}}, true)};
  Polyline wiggle;
  // The 7.7 swing is far above the default tolerance, so no point is thinned out and the path data
  // stays long enough to be worth sharing.
  for (int i = 0; i < 30; ++i) wiggle.push_back({i * 3.3, (i % 2) * 7.7});
  const std::vector<Subpath> long_path = {line(wiggle)};
  FloraScene scene{100, 100, std::nullopt, {}};
  // Ids follow first use: the two linear gradients take fl0 and fl1, the third fill reuses fl0,
  // the radial takes fl2 and the long path fl3.
  scene.ops.push_back(SceneOp::fill(small, a));
  scene.ops.push_back(SceneOp::fill(small, b));
  scene.ops.push_back(SceneOp::fill(small, a));
  scene.ops.push_back(SceneOp::fill(small, radial));
  scene.ops.push_back(SceneOp::stroke(long_path, std::string("#000000"), 1));
  scene.ops.push_back(SceneOp::fill(long_path, std::string("#00ff00")));
  const std::string svg = to_svg(scene);
  const std::string stops = "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\" stop-opacity=\"0.5\"/>";
  EXPECT_EQ(occurrences(svg, stops), 2u);  // once for the linear pair, once for the radial
  EXPECT_NE(svg.find("<linearGradient id=\"fl0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"10\">"),
            std::string::npos);
  EXPECT_NE(svg.find("<linearGradient id=\"fl1\" href=\"#fl0\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<radialGradient id=\"fl2\" gradientUnits=\"userSpaceOnUse\" cx=\"5\" cy=\"5\" r=\"4.3\">"),
            std::string::npos);
  EXPECT_EQ(occurrences(svg, "url(#fl0)"), 2u);  // the same gradient twice is one definition
  // The long path is defined once and used by both ops with their own paint.
  const std::string d = encode_path_data(long_path, 0.08);
  // The checks below only mean something for a path long enough to be shared, so a shorter one
  // stops the test here.
  ASSERT_GE(d.size(), 48u);
  EXPECT_EQ(occurrences(svg, d), 1u);
  EXPECT_NE(svg.find("<path id=\"fl3\" d=\"" + d + "\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<use href=\"#fl3\" fill=\"none\" stroke=\"#000000\""), std::string::npos);
  EXPECT_NE(svg.find("<use href=\"#fl3\" fill=\"#00ff00\"/>"), std::string::npos);
  // The short path used four times is written each time.
  EXPECT_EQ(occurrences(svg, "<path d=\"M0 0l1 0-1 1z\""), 4u);
}

TEST(FloraSvgWriter, PercentEncodesDataUrls) {
  // Double quotes turn into single ones, which need no escape, and blanks and slashes stay. Other
  // bytes are encoded one by one, so the two bytes of the accented letter give %C3%A9.
  EXPECT_EQ(svg_data_url("<a b=\"#x\">\xc3\xa9 50%{|}</a>\n"),
            "data:image/svg+xml,%3Ca b='%23x'%3E%C3%A9 50%25%7B%7C%7D%3C/a%3E%0A");
  EXPECT_EQ(svg_data_url(""), "data:image/svg+xml,");
}

TEST(FloraSvgWriter, DataUrlsWrittenDirectlyMatchTheEncodedText) {
  // A scene long enough to be encoded in several windows, with every kind of
  // definition and text that needs escaping.
  Gradient ramp{Gradient::Type::Linear, {0, 0}, {0, 10}, {}, 0, {{0, "#ff0000", std::nullopt}, {1, "#0000ff", 0.5}}};
  FloraScene big{640, 480.5, ramp, {}};
  // The remainders mix the features: even outlines are closed, every third is smooth, every fourth
  // has a gradient fill, every sixth a blended stroke, and odd groups are clipped by their own
  // outline.
  for (int k = 0; k < 400; ++k) {
    Polyline outline;
    for (int i = 0; i < 24; ++i) outline.push_back({k * 1.7 + i * 3.3, (i % 3) * 7.7 + k % 11});
    const std::vector<Subpath> subs = {line(outline, k % 2 == 0, k % 3 == 0)};
    Gradient g = ramp;
    // Only five different end points occur, so the gradients repeat and their definitions get
    // shared as well.
    g.to = {k % 5 * 1.0, 10};
    // Where k is a multiple of 7 but not of 4, such as 7, the colour is text with a quote, a
    // two-byte letter, "&" and "<", so escaping also happens deep inside the output.
    SceneOp fill = SceneOp::fill(subs, k % 4 == 0 ? Paint(g) : Paint(std::string(k % 7 ? "#a8770f" : "\"é&<")), 0.8);
    SceneOp stroke = SceneOp::stroke(subs, std::string("#8d5a00"), 1.25);
    if (k % 6 == 0) stroke.blend = "multiply";
    SceneOp group = SceneOp::group({fill, stroke});
    if (k % 2) group.clip = subs;
    big.ops.push_back(group);
  }
  const struct {
    const char* name;
    FloraScene scene;
    SvgOptions options;
  } cases[] = {
      {"empty", FloraScene{10, 20, std::nullopt, {}}, {"fl", 0.08, "A <b>&\"rose\" 100%"}},
      {"long", big, {"g7-", 0.08, std::nullopt}},
      {"long, unsimplified", big, {"x", 0, "t"}},
  };
  for (const auto& c : cases) {
    const std::string url = to_svg_data_url(c.scene, c.options);
    EXPECT_EQ(url, svg_data_url(to_svg(c.scene, c.options))) << c.name;
    // Without a double quote the URL can stand inside a double-quoted attribute.
    EXPECT_EQ(url.find('"'), std::string::npos) << c.name;
  }
  // Guards the test itself: if the scene shrank to 131072 bytes or less, the joins between windows
  // would be tested less than intended.
  EXPECT_GT(to_svg(big).size(), 2u * 64 * 1024);  // encoded in more than two 64 KiB windows
}

}  // namespace
}  // namespace quillora::flora
