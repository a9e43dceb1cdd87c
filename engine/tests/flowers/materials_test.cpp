/*
 * Paints a mixed set of built parts and small fixtures with the flower materials and checks
 * properties that hold across them, where the recipe test pins exact ops. Most tests go through
 * one helper, paint(), which builds a fresh context from a fixed seed and a label, so equal
 * arguments start from the same random state. On top of that they compare op lists, sets of
 * colours or chosen ops by position. The rest check the material table itself and the geometry of
 * the halftone dots and hatch lines. Positions such as ops[1] for the clipped group rely on the
 * order in which a material emits its ops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "flowers/colour.hpp"
#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/material_kit.hpp"
#include "flowers/materials.hpp"
#include "flowers/random.hpp"
#include "flowers/species.hpp"
#include "material_fixtures.hpp"
#include "scene_checks.hpp"

namespace quillora::flora {
namespace {

using testing::colours_of;
using testing::describe;
using testing::same_ops;
using testing::same_paint;

const std::string kPaper = "#fdfcf7";

/// A little plant from the builders: a sunflower head (petals, disc and
/// florets), a rose head tilted away (petals seen from behind, sepals), a
/// lily's filaments and anthers, leaves, a bud, a tendril, a berry and a stem.
std::vector<FlowerPart> sprig() {
  std::vector<FlowerPart> parts;
  // Each head forks its own generator by species name, so adding or changing one head leaves the
  // draws of the others alone. The species is dereferenced unchecked and must be a known one.
  const auto head = [&](const char* species, Point at, double tilt) {
    Rng rng = Rng(6.0).fork(species);
    const Flower f = build_flower(*resolve_species(std::string(species)).value, rng, at, 30, -kPi / 2, tilt, 1);
    parts.insert(parts.end(), f.parts.begin(), f.parts.end());
  };
  head("sunflower", {0, 0}, 20);
  head("rose", {80, 0}, 70);
  head("lily", {160, 0}, 30);
  // Unlike the heads, the foliage, bud and tendril draw from this one generator in turn, so
  // reordering these calls changes the shapes that come after.
  Rng rng(6.0);
  for (const FlowerPart& p : build_foliage(rng, {0, 60}, -2.2, 40, "serrate", true)) parts.push_back(p);
  for (const FlowerPart& p : build_bud(rng, {40, 60}, -1.4, 18, 2)) parts.push_back(p);
  parts.push_back(build_tendril(rng, {60, 60}, -1, 30));
  parts.push_back(build_berry({70, 60}, 4, 0));
  parts.push_back(stem_part({{0, 0}, {3, 40}, {0, 80}}, 2, 1));
  return parts;
}

// Paints one part from a known random state. The material name must exist, because the lookup
// result is dereferenced without a check.
std::vector<SceneOp> paint(const std::string& material, const FlowerPart& part, const PaletteInks& inks,
                           const std::string& label, double detail = 1, const std::string& surface = kPaper) {
  // Built anew on each call: painting may advance the generator, and a shared context would make
  // the second of two equal calls differ.
  PaintContext context{Rng(11.0).fork(label), &inks, detail, surface};
  return (*resolve_material(material).value)->paint(part, context);
}

TEST(FloraMaterials, TableNamesThirteenMaterialsAndTheirSurfaces) {
  const std::vector<std::string> names = {"watercolor", "gouache",    "ink",      "engraving", "gilt",
                                          "stainedGlass", "cloisonne", "najeon",   "embroidery", "papercut",
                                          "riso",       "celadon",    "neon"};
  // Compares order as well as content, so a new material has to go into this list at its place in
  // the table.
  EXPECT_EQ(material_names(), names);
  // A sample of six rows with their exact Korean name and default surface; the loop further down
  // checks the remaining materials only for being filled in.
  const struct {
    const char* id;
    const char* korean;
    const char* surface;
  } rows[] = {{"watercolor", "수채화", "paper"}, {"engraving", "동판화", "ivory"},
              {"stainedGlass", "스테인드글라스", "night"}, {"riso", "리소 인쇄", "paper"},
              {"celadon", "청자 상감", "celadon"}, {"neon", "네온", "night"}};
  for (const auto& row : rows) {
    const Outcome<const FloraMaterial*> m = resolve_material(row.id);
    ASSERT_TRUE(m.ok()) << row.id;
    EXPECT_EQ((*m.value)->korean, row.korean);
    EXPECT_EQ((*m.value)->surface, row.surface);
  }
  for (const FloraMaterial& m : materials()) {
    // Surfaces are stored as names, so a misspelt one would otherwise show up only when someone
    // painted with that material's default surface.
    EXPECT_TRUE(resolve_surface(m.surface).has_value()) << m.name << " " << m.surface;
    EXPECT_NE(m.paint_into, nullptr) << m.name;
    EXPECT_FALSE(m.korean.empty()) << m.name;
  }
}

TEST(FloraMaterials, UnknownMaterialNamesTheKnownOnes) {
  // A name that isn't in the table, the empty name, and a known name with a capital letter, which
  // shows that the lookup is case-sensitive.
  for (const char* id : {"pastel", "", "Watercolor"}) {
    const Outcome<const FloraMaterial*> m = resolve_material(id);
    EXPECT_FALSE(m.ok());
    // The message quotes the name as given and lists the materials in table order, so this text
    // changes whenever the table does.
    EXPECT_EQ(m.error, std::string("flora: unknown material \"") + id +
                           "\". Known: watercolor, gouache, ink, engraving, gilt, stainedGlass, cloisonne, najeon, "
                           "embroidery, papercut, riso, celadon, neon");
  }
}

TEST(FloraMaterials, PaintingAPartTwiceUnderOneLabelGivesTheSameOps) {
  const PaletteInks inks = testing::fixture_inks();
  const std::vector<FlowerPart> parts = sprig();
  for (const std::string& name : material_names()) {
    for (std::size_t k = 0; k < parts.size(); ++k) {
      // The part's index is in the label, so each part gets its own random stream, the same one
      // for both paintings.
      const std::string label = "paint4.0." + std::to_string(k);
      const std::vector<SceneOp> first = paint(name, parts[k], inks, label);
      EXPECT_FALSE(first.empty()) << name << " part " << k << " " << parts[k].kind;
      EXPECT_TRUE(same_ops(first, paint(name, parts[k], inks, label))) << name << " part " << k << " " << parts[k].kind;
      EXPECT_TRUE(testing::finite_ops(first)) << name << " part " << k;
    }
  }
  // The label is what makes them equal: another one moves the watercolour blooms.
  const FlowerPart petal = testing::fixture_petal();
  EXPECT_FALSE(same_ops(paint("watercolor", petal, inks, "paint4.0.0"), paint("watercolor", petal, inks, "paint4.0.1")));
}

TEST(FloraMaterials, GiltPearlAndCeladonKeepTheirColoursWhateverThePalette) {
  const std::vector<FlowerPart> parts = sprig();
  const PaletteInks garden = testing::fixture_inks("garden");
  const PaletteInks cobalt = testing::fixture_inks("cobalt");
  const PaletteInks own = testing::fixture_inks("#1e90ff");
  for (const char* name : {"gilt", "najeon", "celadon", "watercolor"}) {
    // Starts again for each material and turns false at the first part whose colours differ
    // between palettes.
    bool all_same = true;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const std::string label = "paint2.0." + std::to_string(k);
      // Sets of colours are compared, not op lists, so the check is only about which colours
      // appear and not how often or where.
      const std::set<std::string> a = colours_of(paint(name, parts[k], garden, label));
      all_same = all_same && a == colours_of(paint(name, parts[k], cobalt, label)) &&
                 a == colours_of(paint(name, parts[k], own, label));
    }
    // Watercolour, painted from the palette, shows the check can tell.
    EXPECT_EQ(all_same, std::string(name) != "watercolor") << name;
  }
}

TEST(FloraMaterials, InkAndEngravingUseOnlyTheDarkestTone) {
  const PaletteInks inks = testing::fixture_inks("pastel");
  const std::vector<FlowerPart> parts = sprig();
  const struct {
    const char* material;
    double tone;
  } rows[] = {{"ink", 0.06}, {"engraving", 0.04}};
  for (const auto& row : rows)
    for (std::size_t k = 0; k < parts.size(); ++k) {
      // This context only serves to look up the part's ramp; paint() makes its own.
      PaintContext context{Rng(1.0), &inks, 1, kPaper};
      // Two colours are allowed: the paper, used to knock shapes out, and the part's ramp at the
      // material's single tone. Anything else, such as a mid tone, fails with its colour in the
      // message.
      const std::set<std::string> allowed = {kPaper, ink_of(parts[k], context)(row.tone)};
      for (const std::string& c : colours_of(paint(row.material, parts[k], inks, "p")))
        EXPECT_EQ(allowed.count(c), 1u) << row.material << " part " << k << " " << parts[k].kind << " uses " << c;
    }
}

TEST(FloraMaterials, EngravedPetalSeenFromBehindKeepsItsHatching) {
  const PaletteInks inks = testing::fixture_inks();
  // The sign of the shade decides: below 0 the paper highlight has opacity 0, from 0 upwards 0.86.
  // The rows at −0.01 and 0 pin the switch to exactly 0.
  const struct {
    double shade;
    double highlight;
  } rows[] = {{-0.5, 0}, {-0.01, 0}, {0, 0.86}, {0.3, 0.86}};
  for (const auto& row : rows) {
    const std::vector<SceneOp> ops = paint("engraving", testing::fixture_petal(40, row.shade), inks, "p");
    ASSERT_EQ(ops.size(), 3u);
    // The three ops are the knock-out fill, the clipped group and the outline. Within the group
    // the hatching comes first and the highlight over it second; a highlight of opacity 0 is still
    // emitted, so these positions hold for every row.
    const std::vector<SceneOp>& inside = ops[1].ops;
    ASSERT_GE(inside.size(), 2u);
    EXPECT_EQ(inside[0].subs.size(), 35u) << row.shade;  // every hatch line stays
    EXPECT_TRUE(same_paint(inside[1].paint, kPaper));
    EXPECT_EQ(inside[1].opacity, row.highlight) << row.shade;
  }
}

TEST(FloraMaterials, TransparentSurfaceKnocksOutInWhite) {
  const PaletteInks inks = testing::fixture_inks();
  // Taken from the surface table, so the test follows the same path from surface name to ground
  // colour; the ASSERT below pins it to white.
  const std::string white = (*resolve_surface(std::string("transparent")).value).base;
  ASSERT_EQ(white, "#ffffff");
  for (const char* name : {"ink", "engraving", "neon"}) {
    const std::vector<SceneOp> ops = paint(name, testing::fixture_petal(), inks, "p", 1, white);
    EXPECT_TRUE(same_paint(ops[0].paint, white)) << name;
  }
  // Celadon carves leaves into the ground colour: a white ground gives a pale grey leaf and groove.
  const std::vector<SceneOp> leaf = paint("celadon", testing::fixture_leaf(), inks, "p", 1, white);
  // The leaf body is the ground mixed 0.14 of the way to the line colour, and the groove, first in
  // the clipped group, 0.42 of the way to a dark green.
  EXPECT_TRUE(same_paint(leaf[0].paint, *mix_oklch(white, "#33362f", 0.14).value));
  EXPECT_TRUE(same_paint(leaf[1].ops[0].paint, *mix_oklch(white, "#1d3a33", 0.42).value));
  // Paper must give another leaf colour than white does; otherwise a fixed colour could pass the
  // checks above.
  EXPECT_FALSE(same_paint(paint("celadon", testing::fixture_leaf(), inks, "p", 1, kPaper)[0].paint, leaf[0].paint));
}

TEST(FloraMaterials, WatercolourWashesSmallShapesOnly) {
  const PaletteInks inks = testing::fixture_inks();
  // Small below 13·(1.5 − detail): 6.5 at detail 1, 16.25 at detail 0.25.
  const struct {
    double size;
    double detail;
    bool full;
  } rows[] = {{12, 1, true},     {12, 0.25, false}, {6.6, 1, true},     {6.4, 1, false},
              {16.3, 0.25, true}, {16.2, 0.25, false}, {19.4, 0, false}, {19.6, 0, true}};
  // The rows bracket the threshold closely: at detail 0 it is 13·1.5 = 19.5, so 19.4 gets the wash
  // and 19.6 the full treatment.
  for (const auto& row : rows) {
    const std::vector<std::string> ops = describe(paint("watercolor", testing::fixture_leaf(row.size), inks, "p", row.detail));
    // The full treatment is recognised by its second op, the clipped group; a small shape has a
    // rib stroke there or nothing.
    const bool grouped = ops.size() > 1 && ops[1] == "group clip";
    EXPECT_EQ(grouped, row.full) << row.size << " at " << row.detail;
    // The small sizes in the table are all above 6, so each expects two ops here.
    if (!row.full) {
      // The wash, and the rib line of a shape above 6 units.
      ASSERT_EQ(ops.size(), row.size > 6 ? 2u : 1u) << row.size;
      if (row.size > 6) {
        EXPECT_EQ(ops[1].substr(0, 7), "stroke ");
      }
    }
  }
  // A small petal without a rib keeps only its wash.
  EXPECT_EQ(paint("watercolor", testing::fixture_petal(10), inks, "p", 0.5).size(), 1u);
}

TEST(FloraMaterials, HalftoneDotsLeaveTheTipFree) {
  for (double size : {24.0, 40.0, 90.0}) {
    const FlowerPart petal = testing::fixture_petal(size);
    const HalftoneDots dots = halftone_dots(petal, 2.4);
    // Both lists must hold something, or the loops below would pass without checking a single dot.
    EXPECT_FALSE(dots.large.empty()) << size;
    EXPECT_FALSE(dots.small.empty()) << size;
    // Along the axis (base at 0, tip at −size): large below 0.38, small to 0.82, nothing past it.
    for (const Subpath& d : dots.large) EXPECT_LT(-d.pts[0].y / size, 0.38);
    for (const Subpath& d : dots.small) {
      // Negating y turns it into a share of the length: on a petal of size 40 a dot at y = −16
      // lies at 0.4, so it belongs to the small dots.
      EXPECT_GE(-d.pts[0].y / size, 0.38);
      EXPECT_LE(-d.pts[0].y / size, 0.82);
    }
    for (const auto* list : {&dots.large, &dots.small})
      for (const Subpath& d : *list) {
        EXPECT_TRUE(point_in_polygon(d.pts[0], petal.outline));
        // A dot is an open segment 0.01 long. Stroked with round caps it shows as a disc as wide
        // as the stroke.
        EXPECT_EQ(d.pts[1], (Point{d.pts[0].x + 0.01, d.pts[0].y}));
        EXPECT_FALSE(d.closed);
      }
  }
  // Rows alternate: odd rows shifted by one spacing.
  const HalftoneDots grid = halftone_dots(testing::fixture_petal(90), 3);
  std::set<double> even_x, odd_x;
  for (const auto* list : {&grid.large, &grid.small})
    for (const Subpath& d : *list) {
      // Recovers the row number by rounding y / 3. Floor with +0.5 also works for the negative y
      // here, and an odd negative row gives −1 for % 2, which still lands in the odd set.
      const long row = static_cast<long>(std::floor(d.pts[0].y / 3 + 0.5));
      ((row % 2 == 0) ? even_x : odd_x).insert(d.pts[0].x);
    }
  for (double x : even_x) EXPECT_EQ(odd_x.count(x), 0u) << x;
}

TEST(FloraMaterials, HatchLinesCrossThePartAtHalfARadianFromItsAxis) {
  const FlowerPart petal = testing::fixture_petal(40);  // axis straight up
  const std::vector<Subpath> lines = hatch_lines(petal, 3);
  // The span of 104 holds 35 steps of 3: the first line is at −52 and the last at −52 + 34·3 = 50.
  ASSERT_EQ(lines.size(), 35u);  // −52 ≤ o < 52 in steps of 3
  for (const Subpath& l : lines) {
    EXPECT_NEAR(dist(l.pts[0], l.pts[1]), 2 * 52, 1e-9);
    // The axis points to −π/2, and the hatching is turned from it by 0.5 radians, the same for
    // each line.
    EXPECT_NEAR(angle_to(l.pts[0], l.pts[1]), -kPi / 2 + 0.5, 1e-12);
  }
}

TEST(FloraMaterials, OddPartsPaintWithoutFailing) {
  const PaletteInks inks = testing::fixture_inks();
  // No outline at all, and veins absent rather than an empty list.
  FlowerPart empty = testing::fixture_petal();
  empty.outline.clear();
  empty.veins.reset();
  // Everything collapses to one point: size 0 leaves nothing to scale by and the equal axis ends
  // give no direction. The veins are present but empty, the other case beside absent ones.
  FlowerPart point = testing::fixture_leaf();
  point.size = 0;
  point.axis = {Point{2, 2}, Point{2, 2}};
  point.outline = {{2, 2}, {2, 2}, {2, 2}};
  point.veins = std::vector<Polyline>{};
  // A stem without the centre line and the widths that a line part normally carries.
  FlowerPart bare_line = testing::fixture_stem();
  bare_line.rib.reset();
  bare_line.widths.reset();
  for (const std::string& name : material_names())
    for (const FlowerPart* part : {&empty, &point, &bare_line}) {
      const std::vector<SceneOp> ops = paint(name, *part, inks, "p", 1);
      // Only finiteness and repeatability are asked for; a material may well return no ops for
      // such a part.
      EXPECT_TRUE(testing::finite_ops(ops)) << name << " " << part->kind;
      EXPECT_TRUE(same_ops(ops, paint(name, *part, inks, "p", 1))) << name;
    }
}

}  // namespace
}  // namespace quillora::flora
