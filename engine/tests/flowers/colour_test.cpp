/*
 * Checks the colour arithmetic and the palette and surface tables built on it. Colours go from hex
 * text through parse_hex to Rgb, through to_oklch to lightness, chroma and hue, and back by way of
 * gamut_map and to_hex, so many expectations compare the text at the two ends of that path.
 * Failures travel as error strings inside the result, and the tests pin their exact wording. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flowers/colour.hpp"
#include "flowers/palettes.hpp"

namespace quillora::flora {
namespace {

TEST(FloraColour, ParsesAndWritesHex) {
  // Three digits are doubled, so #ABC gives aabbcc, in lower case. Four or five digits fail even
  // though each digit is valid.
  const struct {
    const char* text;
    bool ok;
    const char* hex;
  } cases[] = {
      {"#2456c4", true, "#2456c4"}, {"#ABC", true, "#aabbcc"}, {"2456c4", true, "#2456c4"}, {"x#abc", false, ""},
      {"#abcd", false, ""},         {"#12345", false, ""},     {"#ggg", false, ""},       {"", false, ""},
  };
  for (const auto& c : cases) {
    const Result<Rgb> rgb = parse_hex(c.text);
    // Must stop the test on a mismatch, because *rgb is read below when c.ok is set.
    ASSERT_EQ(rgb.has_value(), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(to_hex(*rgb), c.hex);
    else EXPECT_EQ(rgb.error, std::string("flora: not a hex colour: ") + c.text);
  }
  // Channels outside 0 to 1 are clamped: -1 writes 00 and 2 writes ff. NaN has to end as 00 too,
  // which a clamp made of plain comparisons would let through.
  EXPECT_EQ(to_hex({-1, 2, NAN}), "#00ff00");
}

TEST(FloraColour, InGamutColoursSurviveTheRoundTrip) {
  // Every 17th step of each channel: toHex(gamutMap(toOklch(x))) gives x back.
  int checked = 0;
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) {
        const Rgb rgb = {r / 255.0, g / 255.0, b / 255.0};
        const Oklch c = to_oklch(rgb);
        ASSERT_EQ(to_hex(gamut_map(c[0], c[1], c[2])), to_hex(rgb)) << r << " " << g << " " << b;
        ++checked;
      }
  // 17 divides 255, so each channel takes 16 values with both ends included; the count fails if a
  // loop is narrowed.
  EXPECT_EQ(checked, 16 * 16 * 16);
}

TEST(FloraColour, GamutMappingGivesUpChromaOnly) {
  const Oklch want = {0.9, 0.4, 140};  // far too saturated for sRGB at this lightness
  // A precondition of the test: were the wanted colour inside sRGB, there would be no chroma to
  // give up and the checks below would show nothing.
  ASSERT_FALSE([&] {
    const Rgb lin = oklch_to_linear(want[0], want[1], want[2]);
    return lin[0] >= 0 && lin[0] <= 1 && lin[1] >= 0 && lin[1] <= 1 && lin[2] >= 0 && lin[2] <= 1;
  }());
  const Oklch got = to_oklch(gamut_map(want[0], want[1], want[2]));
  EXPECT_NEAR(got[0], 0.9, 2e-3);
  EXPECT_NEAR(got[2], 140, 1);
  // Chroma must drop below the 0.4 asked for but stay above 0.1, so a mapping that fell back to
  // grey would fail.
  EXPECT_LT(got[1], 0.4);
  EXPECT_GT(got[1], 0.1);
}

TEST(FloraColour, MixAndAdjust) {
  EXPECT_EQ(*mix_oklch("#ff0000", "#0000ff", 0).value, "#ff0000");
  EXPECT_EQ(*mix_oklch("#ff0000", "#0000ff", 1).value, "#0000ff");
  // Red (h≈29) to a hue of ≈350 goes the short way, through ≈10, not via green.
  const Oklch mid = to_oklch(*parse_hex(*mix_oklch("#ff0000", "#ff0080", 0.5).value));
  EXPECT_GT(mid[2], 0);
  // Averaging the hues 29 and 350 without wrapping would give about 190, which this bound catches.
  EXPECT_LT(mid[2], 30);
  EXPECT_EQ(mix_oklch("#ff0000", "#12", 0.5).error, "flora: not a hex colour: #12");
  EXPECT_EQ(*adjust_oklch("#808080", 0).value, "#808080");
  const Oklch lighter = to_oklch(*parse_hex(*adjust_oklch("#2456c4", 0.2).value));
  // The result has passed through 8-bit hex, hence a tolerance instead of an exact difference of
  // 0.2.
  EXPECT_NEAR(lighter[0], to_oklch(*parse_hex("#2456c4"))[0] + 0.2, 2e-3);
}

TEST(FloraColour, RampsRunFromDarkToPale) {
  for (const NamedPalette& p : palettes()) {
    std::vector<std::string> inks = p.palette.blooms;
    for (const std::string& i : {p.palette.leaf, p.palette.stem, p.palette.heart, p.palette.gold}) inks.push_back(i);
    for (const std::string& ink : inks) {
      const Result<TonalRamp> ramp = TonalRamp::of(ink);
      ASSERT_TRUE(ramp.has_value());
      const auto& want = ramp->requested();
      ASSERT_EQ(want.size(), 41u);
      for (std::size_t i = 1; i < want.size(); ++i) ASSERT_GT(want[i][0], want[i - 1][0]) << p.id << " " << ink << " " << i;
      const double own_l = to_oklch(*parse_hex(ink))[0];
      EXPECT_LE(want[0][0] - 0.25, 0.16 + 1e-12) << ink;  // a pale ink lifts the dark end by 0.16 at most
      // Above a lightness of 0.67 the lift has reached its cap, so the dark end sits at 0.41.
      if (own_l > 0.67) EXPECT_NEAR(want[0][0], 0.25 + 0.16, 1e-12) << ink;
      EXPECT_NEAR(want[40][0], 0.93, 1e-12);
      // No hue jumps: neighbouring steps keep their hue within the anchors' drift.
      for (std::size_t i = 1; i < want.size(); ++i) ASSERT_LT(std::abs(want[i][2] - want[i - 1][2]), 1.5);
    }
  }
  const TonalRamp grey = *TonalRamp::of("#808080").value;
  EXPECT_NEAR(grey.requested()[32][1], 0.08 * 0.08, 1e-12);  // chroma factor floor 0.08, not 0 (step 32 is an anchor)
  // Positions 0 to 1 span 41 steps, so 0.5 falls on index 0.5 · 40 = 20. Positions outside are
  // clamped to the first or last step.
  EXPECT_EQ(grey(0.5), grey.steps()[20]);
  EXPECT_EQ(grey(-3), grey.steps()[0]);
  EXPECT_EQ(grey(7), grey.steps()[40]);
  EXPECT_EQ(TonalRamp::of("#zzz").error, "flora: not a hex colour: #zzz");
}

TEST(FloraPalettes, TablesAndLookups) {
  ASSERT_EQ(palettes().size(), 13u);
  // The message for an unknown palette lists the ids from cobalt to mono, so a new palette touches
  // the count, this order and that text.
  EXPECT_EQ(palettes().front().id, "cobalt");
  EXPECT_EQ(palettes().back().id, "mono");
  EXPECT_EQ(palettes()[1].palette.blooms.size(), 4u);
  ASSERT_EQ(surfaces().size(), 9u);
  EXPECT_FALSE(surfaces()[0].background);
  EXPECT_EQ(surfaces()[0].base, "#ffffff");
  const Gradient& celadon = std::get<Gradient>(*surfaces()[5].background);
  EXPECT_EQ(celadon.to, (Point{0, 900}));
  EXPECT_EQ(celadon.stops[1].color, "#a3b8a9");

  EXPECT_EQ(resolve_palette(std::string("jade"))->leaf, "#065f46");
  EXPECT_EQ(resolve_palette(std::string("nope")).error,
            "flora: unknown palette \"nope\". Known: cobalt, garden, tovrel, minhwa, ukiyo, autumn, dusk, pastel, rouge, "
            "sepia, jade, riso, mono or a #hex ink");
  // A leading # marks the text as an ink, so the message speaks of hex and not of unknown
  // palettes.
  EXPECT_EQ(resolve_palette(std::string("#12345")).error, "flora: not a hex colour: #12345");
  EXPECT_EQ(resolve_surface(std::string("ink"))->base, "#10233f");
  EXPECT_EQ(resolve_surface(std::string("felt")).error,
            "flora: unknown surface \"felt\". Known: transparent, paper, ivory, cream, linen, celadon, ink, night, lacquer");
  // A surface record comes back unchanged when its base is a hex colour.
  EXPECT_EQ(resolve_surface(FloraSurface{"slate", std::nullopt, "#abc"})->name, "slate");
  EXPECT_EQ(resolve_surface(FloraSurface{"slate", std::nullopt, "slate grey"}).error,
            "flora: not a hex colour: slate grey");
  FloraPalette own{{"#111111", "#222222", "#333333"}, "#444444", "#555555", "#666666", "#777777"};
  EXPECT_EQ(resolve_palette(own)->stem, "#555555");
}

TEST(FloraPalettes, PaletteFromOneColour) {
  const FloraPalette p = *palette_from("#c4a").value;
  EXPECT_EQ(p.blooms[0], "#c4a");  // the short text kept as given
  EXPECT_EQ(p.gold, "#c79a3b");
  const Oklch own = to_oklch(*parse_hex("#c4a"));
  const Oklch heart = to_oklch(*parse_hex(p.heart));
  // fmod keeps the sign of its argument, so 720 is added first: hues 140 and 350 give -210 + 720 =
  // 510, which leaves 150.
  EXPECT_NEAR(std::fmod(heart[2] - own[2] + 720, 360), 150, 3);
  EXPECT_GT(heart[0], own[0]);
  const Result<PaletteInks> inks = PaletteInks::of(p);
  ASSERT_TRUE(inks.has_value());
  // Addresses are compared, so both calls must refer to the same stored entry. With three blooms,
  // -1 wraps to 2 and 3 wraps to 0.
  EXPECT_EQ(&inks->bloom(-1), &inks->bloom(2));  // variant taken modulo, positive
  EXPECT_EQ(&inks->bloom(3), &inks->bloom(0));
  FloraPalette broken = p;
  broken.leaf = "leafy";
  EXPECT_EQ(PaletteInks::of(broken).error, "flora: not a hex colour: leafy");
}

}  // namespace
}  // namespace quillora::flora
