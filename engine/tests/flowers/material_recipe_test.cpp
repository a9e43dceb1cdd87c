// Each material's ops for four small parts at detail 1 and 0, against the
// recipe: kinds, paints (ink(t) is the part's ramp at tone t), stroke widths,
// opacities, blends, caps and how many blooms, glints or cracks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flowers/materials.hpp"
#include "flowers/random.hpp"
#include "material_fixtures.hpp"
#include "scene_checks.hpp"

namespace quillora::flora {
namespace {

using testing::describe;

// The surface colour given to every PaintContext below. The ink, engraving and neon rows spell the
// same value out as their knock-out fill, so a change here means editing those rows too.
const std::string kPaper = "#fdfcf7";

// Splits on runs of whitespace, so the leading indentation is lost. That is why recipe_matches
// compares indent_of separately.
std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream s(line);
  for (std::string t; s >> t;) out.push_back(t);
  return out;
}

// Counts the leading spaces, which tell how deep an op is nested: ops inside a group are indented
// by two more than the group line.
std::size_t indent_of(const std::string& line) { return line.find_first_not_of(' '); }

/// Expected lines may end in "*k": the line k times.
std::vector<std::string> expand(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    // The search runs from the end and includes the space, so "  fill ink(0.06) *2" splits into
    // the op text and the count 2, which atoi reads from two characters further on. Without a
    // star, star is npos, the count is 1 and substr(0, npos) copies the whole line.
    const std::size_t star = line.rfind(" *");
    const int times = star == std::string::npos ? 1 : std::atoi(line.c_str() + star + 2);
    for (int i = 0; i < times; ++i) out.push_back(line.substr(0, star));
  }
  return out;
}

/// An expected value: "?" anything, "a..b" a number in [a, b], else the text.
bool value_matches(const std::string& want, const std::string& got) {
  // A wildcard accepts any value, but the key itself must still be present, because recipe_matches
  // checks that apart from the value.
  if (want == "?") return true;
  // Both ends are inclusive: "0.08..0.2" splits at the two dots into 0.08 and 0.2, so a bloom
  // printed as 0.2 still passes.
  if (const std::size_t dots = want.find(".."); dots != std::string::npos) {
    const double v = std::strtod(got.c_str(), nullptr);
    return v >= std::strtod(want.substr(0, dots).c_str(), nullptr) && v <= std::strtod(want.substr(dots + 2).c_str(), nullptr);
  }
  // Plain values are compared as text, not as numbers, so a width has to be written just as
  // describe prints it: 1.2375 would not match 1.24.
  return want == got;
}

/// The expected paint: "ink(t)" the part's ramp at t, "#rrggbb", "linear", "radial" or "solid" (any colour).
bool paint_matches(const std::string& want, const std::string& got, const TonalRamp& ramp) {
  // Checks only the shape of the text, seven characters starting with '#', so that "linear" and
  // "radial" don't pass as a plain colour.
  if (want == "solid") return got.size() == 7 && got[0] == '#';
  // The offset 4 skips "ink(" and strtod stops at the closing bracket, so "ink(0.06)" asks the
  // ramp for tone 0.06. Going through the ramp keeps the rows free of palette colours: the same
  // recipe holds for whatever hue the part has.
  if (want.rfind("ink(", 0) == 0) return got == ramp(std::strtod(want.c_str() + 4, nullptr));
  return want == got;
}

/// Same shape and order; every key of an actual line (but "n=") named by the
/// expected one and matching it.
::testing::AssertionResult recipe_matches(const std::vector<std::string>& want_lines,
                                          const std::vector<std::string>& got, const TonalRamp& ramp) {
  // Repeats are unrolled first, so that index i means the same op in both lists from here on.
  const std::vector<std::string> want = expand(want_lines);
  std::ostringstream all;
  // The whole actual listing is built before any check, since both kinds of failure print it; one
  // wrong op is easier to place among its neighbours.
  for (const std::string& g : got) all << "\n    " << g;
  if (want.size() != got.size())
    return ::testing::AssertionFailure() << want.size() << " ops expected, got" << all.str();
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::vector<std::string> w = tokens(want[i]);
    const std::vector<std::string> g = tokens(got[i]);
    // The indent is compared as well as the op word, so an op that slips out of its clip group
    // fails even when its paint and width are right.
    bool ok = indent_of(want[i]) == indent_of(got[i]) && w[0] == g[0];
    std::size_t keys_from = 1;
    // A group line has no paint: its second token, as in "group clip o=0.86", is already a key.
    // For other ops the second token is the paint and the keys start at the third.
    if (ok && g[0] != "group") {
      // The size test comes first because w[1] doesn't exist in a row that names an op without a
      // paint.
      ok = w.size() > 1 && paint_matches(w[1], g[1], ramp);
      keys_from = 2;
    }
    std::map<std::string, std::string> wk, gk;
    // Keys are stored under the text before '=', so the order of the keys within a line doesn't
    // matter. A bare word such as "clip" has no '=', and the whole word becomes its key.
    for (std::size_t k = keys_from; k < w.size(); ++k) wk[w[k].substr(0, w[k].find('='))] = w[k];
    for (std::size_t k = keys_from; k < g.size(); ++k) gk[g[k].substr(0, g[k].find('='))] = g[k];
    for (const auto& [key, token] : gk) {
      if (!ok) break;
      const auto found = wk.find(key);
      if (found == wk.end()) {
        // A key the row doesn't name is a mismatch, except the count "n". The engraving leaf row,
        // for instance, leaves n out and so accepts any number of hatch lines.
        ok = key == "n";
        continue;
      }
      const std::size_t eq = token.find('=');
      // A bare word must match whole. Otherwise only the text after '=' is compared, and eq fits
      // both tokens because they share the same key.
      ok = eq == std::string::npos ? found->second == token
                                   : value_matches(found->second.substr(eq + 1), token.substr(eq + 1));
    }
    // The reverse check: a key the row names must also be printed. Without it a lost "b=multiply"
    // or "o=0.5" would pass, since the loop above sees only the keys of the actual line.
    for (const auto& [key, token] : wk) ok = ok && gk.count(key) == 1;
    if (!ok) return ::testing::AssertionFailure() << "op " << i << ": expected \"" << want[i] << "\" in" << all.str();
  }
  return ::testing::AssertionSuccess();
}

// One row of the table: a material painting one fixture part at one detail, with the ops it should
// give.
struct Case {
  const char* material;
  // Resolved by part_named, so it has to be one of the names handled there.
  const char* part;
  // Rows use 1 and 0, the two ends of the lerps quoted in the table, so an expected count or width
  // is an end value and needs no interpolation.
  double detail;
  // One string per op in the format describe prints, with "*k", "?" and "a..b" allowed as
  // shorthand for the matchers above.
  std::vector<std::string> ops;
};

FlowerPart part_named(const std::string& name) {
  if (name == "petal") return testing::fixture_petal();
  if (name == "leaf") return testing::fixture_leaf();
  if (name == "stem") return testing::fixture_stem();
  // Any name other than petal, leaf or stem gives the anther, so rows for a new part need a branch
  // here first.
  return testing::fixture_anther();
}

// Petal: size 40, tone 0.38, two veins, no rib. Leaf: size 30, tone 0.3, four
// veins and a rib. Stem: widths 1.5 to 1, tone 0.16. Anther: tone 0.38.
const std::vector<Case>& cases() {
  // The numbers can be worked out from the part sizes. Cloisonne on the petal: 0.02·40 = 0.8 for
  // the outline; on the leaf, 0.02·30 = 0.6. Embroidery on the petal at detail 1: spacing 1.1·1.25
  // = 1.375, and the stitches are 0.9 of that, 1.2375. The leaf at detail 0 has size 30, which is
  // not above 30, so its spacing stays 1.6 and the width is 1.44. Neon on the petal: tube 1.2,
  // glows 8.4 and 3.6.
  static const std::vector<Case> rows = {
      // watercolor: blooms round(lerp(1, 4, detail)); leaf veins thinner at low detail.
      {"watercolor", "anther", 1, {"fill ink(0.3) o=0.92"}},
      {"watercolor", "stem", 1, {"fill linear"}},
      {"watercolor", "petal", 1,
       {"fill linear", "group clip", "  fill ink(0.28) o=0.08..0.2 b=multiply *4", "  fill #ffffff o=0.32..0.72 *2",
        "  stroke ink(0.08) w=2.8 o=0.42 b=multiply", "stroke ink(0.06) w=0.28 o=0.5"}},
      {"watercolor", "petal", 0,
       {"fill linear", "group clip", "  fill ink(0.28) o=0.08..0.2 b=multiply", "  fill #ffffff o=0.32..0.72 *2",
        "  stroke ink(0.08) w=2.8 o=0.42 b=multiply", "stroke ink(0.06) w=0.28 o=0.5"}},
      {"watercolor", "leaf", 1,
       {"fill linear", "group clip", "  fill ink(0.2) o=0.08..0.2 b=multiply *4", "  stroke ink(0.86) w=0.4 o=0.6 n=4",
        "  fill ink(0.93) o=0.92", "  stroke ink(0) w=2.1 o=0.42 b=multiply", "stroke ink(0.06) w=0.25 o=0.5"}},
      {"watercolor", "leaf", 0,
       {"fill linear", "group clip", "  fill ink(0.2) o=0.08..0.2 b=multiply", "  stroke ink(0.86) w=0.3 o=0.6 n=4",
        "  fill ink(0.93) o=0.92", "  stroke ink(0) w=2.1 o=0.42 b=multiply", "stroke ink(0.06) w=0.25 o=0.5"}},
      // gouache: shadow, body, then clipped to the shape a lighter inside, veins and rib.
      {"gouache", "anther", 1, {"fill ink(0.46)"}},
      {"gouache", "stem", 1, {"fill ink(0.24)"}},
      {"gouache", "petal", 1,
       {"fill ink(0.26) o=0.8", "fill ink(0.46)", "group clip", "  fill ink(0.66) o=0.8", "  fill ink(0.26) o=0.85 *2"}},
      {"gouache", "leaf", 0,
       {"fill ink(0.18) o=0.8", "fill ink(0.38)", "group clip", "  fill ink(0.58) o=0.8", "  fill ink(0.18) o=0.85 *4",
        "  fill ink(0.85)"}},
      // ink: a knocked-out shape, veins and rib clipped, outline.
      {"ink", "anther", 1, {"fill ink(0.06)"}},
      {"ink", "stem", 1, {"fill ink(0.06)"}},
      {"ink", "petal", 1, {"fill #fdfcf7", "group clip", "  fill ink(0.06) *2", "stroke ink(0.06) w=0.48"}},
      {"ink", "leaf", 0, {"fill #fdfcf7", "group clip", "  fill ink(0.06) *5", "stroke ink(0.06) w=0.36"}},
      // engraving: 35 hatch lines across the petal (spacing 3, half length 52).
      {"engraving", "stem", 1, {"fill ink(0.04)"}},
      {"engraving", "petal", 1,
       {"fill #fdfcf7", "group clip", "  stroke ink(0.04) w=0.3 cap=butt n=35", "  fill #fdfcf7 o=0.86",
        "  fill ink(0.04) *2", "stroke ink(0.04) w=0.48"}},
      {"engraving", "leaf", 0,
       {"fill #fdfcf7", "group clip", "  stroke ink(0.04) w=0.3 cap=butt", "  fill #fdfcf7 o=0.86", "  fill ink(0.04) *4",
        "stroke ink(0.04) w=0.4"}},
      // gilt
      {"gilt", "anther", 1, {"fill #f0c95c"}},
      {"gilt", "stem", 1, {"fill linear"}},
      {"gilt", "petal", 1,
       {"fill linear", "group clip", "  fill #8d6420 o=0.85 *2", "  stroke #fff0b8 w=0.64 o=0.7",
        "stroke #4a3010 w=0.25 o=0.8"}},
      {"gilt", "leaf", 1,
       {"fill linear", "group clip", "  fill #8d6420 o=0.85 *4", "  fill #8d6420", "  stroke #fff0b8 w=0.48 o=0.7",
        "stroke #4a3010 w=0.25 o=0.8"}},
      // stainedGlass: glints round(lerp(0, 4, detail)).
      {"stainedGlass", "anther", 1, {"fill ink(0.7)"}},
      {"stainedGlass", "stem", 1, {"fill ink(0.4)", "stroke ink(0.4) w=0.8"}},
      {"stainedGlass", "petal", 1,
       {"fill radial", "group clip", "  fill #ffffff o=0.05..0.14 b=overlay *4", "  stroke #14151a w=1.2 n=2",
        "stroke #14151a w=2"}},
      {"stainedGlass", "petal", 0, {"fill radial", "group clip", "  stroke #14151a w=1.2 n=2", "stroke #14151a w=2"}},
      {"stainedGlass", "leaf", 1,
       {"fill radial", "group clip", "  fill #ffffff o=0.05..0.14 b=overlay *4", "  stroke #14151a w=0.9 n=4",
        "  stroke #14151a w=0.9 n=1", "stroke #14151a w=1.5"}},
      // cloisonne: w = max(0.5, 0.02·size).
      {"cloisonne", "anther", 1, {"fill #e3bb5a"}},
      {"cloisonne", "stem", 1, {"fill #e3bb5a"}},
      {"cloisonne", "petal", 1,
       {"fill linear", "group clip", "  fill #ffffff o=0.26", "  stroke #e3bb5a w=0.48", "stroke #e3bb5a w=0.8"}},
      {"cloisonne", "leaf", 1,
       {"fill linear", "group clip", "  fill #ffffff o=0.26", "  stroke #e3bb5a w=0.36", "  stroke #e3bb5a w=0.48",
        "stroke #e3bb5a w=0.6"}},
      // najeon: cracks round(lerp(0, 6, detail)).
      {"najeon", "anther", 1, {"fill #f4e9ff"}},
      {"najeon", "stem", 1, {"fill linear"}},
      {"najeon", "petal", 1,
       {"fill linear", "group clip", "  stroke #101014 w=0.56 o=0.85 n=2", "  stroke #101014 w=0.35 o=0.5 n=6"}},
      {"najeon", "petal", 0, {"fill linear", "group clip", "  stroke #101014 w=0.56 o=0.85 n=2"}},
      {"najeon", "leaf", 1,
       {"fill linear", "group clip", "  stroke #101014 w=0.42 o=0.85", "  stroke #101014 w=0.35 o=0.5 n=6",
        "  stroke #101014 w=0.6"}},
      // embroidery: stitch spacing max(0.9, lerp(1.6, 1.1, detail)·(1.25 above size 30)).
      {"embroidery", "anther", 1, {"fill ink(0.45)", "stroke ink(0.15) w=0.3"}},
      {"embroidery", "stem", 1, {"stroke ink(0.1) w=3.6", "stroke ink(0.36) w=1.44 o=0.8"}},
      {"embroidery", "petal", 1,
       {"fill #000000 o=0.16", "group clip", "  fill ink(0.36)", "  stroke ink(0.43) w=1.2375 cap=butt",
        "  stroke ink(0.55) w=1.2375 cap=butt", "  stroke ink(0.66) w=1.2375 cap=butt"}},
      {"embroidery", "leaf", 0,
       {"fill #000000 o=0.16", "group clip", "  fill ink(0.28)", "  stroke ink(0.35) w=1.44 cap=butt",
        "  stroke ink(0.47) w=1.44 cap=butt", "  stroke ink(0.58) w=1.44 cap=butt", "  stroke ink(0.88) w=0.6"}},
      // papercut: shadow offset d = min(3.5, max(0.5, 0.05·size)).
      {"papercut", "anther", 1, {"fill ink(0.3)"}},
      {"papercut", "stem", 1, {"fill #20140a o=0.17", "fill linear"}},
      {"papercut", "petal", 1, {"fill #20140a o=0.17", "fill linear"}},
      {"papercut", "leaf", 1, {"fill #20140a o=0.17", "fill linear", "fill ink(0.74)"}},
      // riso: dot spacing lerp(3.4, 2.4, detail); fills and outline multiplied, dots not.
      {"riso", "anther", 1, {"fill ink(0.3) b=multiply"}},
      {"riso", "stem", 1, {"fill ink(0.3) b=multiply"}},
      {"riso", "petal", 1,
       {"fill ink(0.62) b=multiply", "group clip o=0.86", "  stroke ink(0.2) w=2.208", "  stroke ink(0.2) w=1.2",
        "stroke ink(0.12) w=0.5 b=multiply"}},
      {"riso", "petal", 0,
       {"fill ink(0.62) b=multiply", "group clip o=0.86", "  stroke ink(0.2) w=3.128", "  stroke ink(0.2) w=1.7",
        "stroke ink(0.12) w=0.5 b=multiply"}},
      {"riso", "leaf", 1,
       {"fill ink(0.66) b=multiply", "group clip o=0.86", "  stroke ink(0.4) w=1.44", "  stroke ink(0.4) w=0.816",
        "stroke ink(0.12) w=0.5 b=multiply"}},
      // celadon: w = max(0.4, 0.016·size); the groove from the surface colour.
      {"celadon", "anther", 1, {"fill #33362f"}},
      {"celadon", "stem", 1, {"fill #33362f"}},
      {"celadon", "petal", 1,
       {"fill #f1eee0 o=0.9..1", "group clip", "  stroke solid w=3.2 o=0.34", "  stroke #33362f w=0.448 o=0.9",
        "stroke #33362f w=0.64"}},
      {"celadon", "leaf", 1,
       {"fill solid", "group clip", "  stroke solid w=2.4 o=0.34", "  stroke #33362f w=0.336 o=0.9 n=4",
        "  stroke #33362f w=0.48 n=1", "stroke #33362f w=0.48"}},
      // neon: tube width a, glows at 7a and 3a.
      {"neon", "anther", 1, {"fill solid"}},
      {"neon", "stem", 1,
       {"stroke solid w=10.5 o=0.1 b=screen", "stroke solid w=4.5 o=0.32 b=screen", "stroke solid w=1.5"}},
      {"neon", "petal", 1,
       {"fill #fdfcf7 o=0.84", "stroke solid w=8.4 o=0.1 b=screen", "stroke solid w=3.6 o=0.32 b=screen",
        "stroke solid w=1.2"}},
      {"neon", "leaf", 0,
       {"fill #fdfcf7 o=0.84", "stroke solid w=6.3 o=0.1 b=screen", "stroke solid w=2.7 o=0.32 b=screen",
        "stroke solid w=0.9"}},
  };
  // The reference stays valid after the call because rows is static: it is built on the first call
  // and kept until the program ends.
  return rows;
}

TEST(FloraMaterialRecipes, OpsFollowEachMaterialsRecipe) {
  // Declared outside the loop because each context holds its address.
  const PaletteInks inks = testing::fixture_inks();
  for (const Case& c : cases()) {
    const FlowerPart part = part_named(c.part);
    // A new generator for each row, with the same seed and label, keeps the rows independent:
    // adding, removing or reordering rows can't change the random opacities another row sees.
    PaintContext context{Rng(3.0).fork("paint1.0.0"), &inks, c.detail, kPaper};
    const Outcome<const FloraMaterial*> material = resolve_material(c.material);
    // An ASSERT, because the value is dereferenced on the next line. An unknown material therefore
    // ends the test and the rows after it don't run.
    ASSERT_TRUE(material.ok()) << c.material;
    const std::vector<SceneOp> ops = (*material.value)->paint(part, context);
    // An EXPECT, so a mismatch in one row still lets the others report. The ramp comes from the
    // same part and context that were painted, which is what gives the ink(t) entries their
    // colours.
    EXPECT_TRUE(recipe_matches(c.ops, describe(ops), ink_of(part, context)))
        << c.material << " " << c.part << " at detail " << c.detail;
  }
}

}  // namespace
}  // namespace quillora::flora
