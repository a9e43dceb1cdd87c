/*
 * Grows a garden in one of three ways: a lone emblem, foliage around plants the caller gives, or
 * free growth from the plan's seeds. All three work on one GardenGrower, whose field, stem points
 * and element list carry the outcome of one phase into the next. Stems come first because later
 * phases hang their shapes from stem points, and fill comes last to take the gaps that remain. The
 * excluded spots are cleared before sprays and before fill, since a gap given up for one kind of
 * shape may still suit another.
 */
#include "flowers/garden.hpp"

#include <algorithm>
#include <cmath>

#include "flowers/foliage.hpp"
#include "flowers/garden_grower.hpp"
#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

constexpr double kUp = -kPi / 2;

long long rounded(double x) { return static_cast<long long>(js_round(x)); }

/// A single centred emblem: two leaves and a bloom above them.
void grow_emblem(GardenGrower& g) {
  const Bounds& b = g.o.region.bounds();
  const Point c{(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
  const double s = js_min(b[2] - b[0], b[3] - b[1]);
  Rng r = g.rng.fork("emblem");
  std::string kind = g.o.species[*r.pick(g.o.species.size())].leaf;
  if (kind == "fern" || kind == "feather") kind = "ovate";
  const double lean = r.jit(0.5);
  for (const int v : {1, -1}) {
    // With y growing downwards, the two leaves hang about 60 degrees to either side of straight
    // down. The lean turns both, and the bloom by 0.3 of it.
    const double angle = kPi / 2 + v * (1.05 + r.jit(0.2)) + lean;
    Rng leaf_rng = r.fork(static_cast<double>(v));
    std::vector<FlowerPart> parts = build_foliage(leaf_rng, c, angle, 0.46 * s, kind);
    if (g.clear(parts)) g.add("leaf", 2, std::move(parts), c, -1);
  }
  g.bloom_at({c.x, c.y - 0.04 * s}, kUp + 0.3 * lean, 0.36 * s, -1);
}

/// The caller's stems and blooms with foliage, sprays and fill around them.
void grow_planted(GardenGrower& g, const PlantedGarden& planted) {
  g.plant(planted);
  // Counted from the elements and not from the caller's list, because planting leaves out blooms
  // with non-finite numbers. Four blooms at density 0.85 ask for 3 sprays and 12 pieces of fill.
  const double blooms = static_cast<double>(
      std::count_if(g.elements.begin(), g.elements.end(), [](const GardenElement& e) { return e.type == "bloom"; }));
  const double o = g.density;
  const double u = g.unit;
  g.phase_leaves();
  g.excluded.clear();
  g.phase_sprays(u * lerp(0.6, 0.4, g.density_lerp), rounded(0.6 * o * blooms) + 1);
  g.excluded.clear();
  g.phase_fill(u * lerp(0.32, 0.16, g.density_lerp), rounded(3 * o * blooms) + 2);
}

/// How many blooms free growth aims at: about a third of the region covered
/// by blooms of the unit size, and never more than the field has cells.
long long bloom_target(const SpaceField& field, double unit, double density) {
  const long long cells = std::count(field.inside.begin(), field.inside.end(), std::uint8_t{1});
  const double n = free_bloom_count(static_cast<double>(cells) * field.cell * field.cell, unit, density);
  // The cap is taken before the cast, so a tiny unit cannot ask for a count without bound; it
  // stays at 1 when no cell is inside.
  return static_cast<long long>(js_min(n, static_cast<double>(std::max(1LL, cells))));
}

void grow_free(GardenGrower& g) {
  const GardenOptions& opt = g.o;
  for (std::size_t i = 0; i < opt.seeds.size(); ++i) g.main_stem(opt.seeds[i], static_cast<int>(i));
  // Without stem points no cell is marked as within reach, so the phases would find no spots.
  if (opt.scattered || g.stems.empty()) g.open_field();
  const double o = g.density;
  const double u = g.unit;
  const long long n = bloom_target(g.field, u, o);
  const auto half = static_cast<long long>(std::ceil(0.5 * static_cast<double>(n)));
  const auto quarter = static_cast<long long>(std::ceil(0.25 * static_cast<double>(n)));

  g.phase_blooms(n, u * lerp(0.62, 0.42, g.density_lerp));
  if (!opt.scattered) g.phase_leaves();
  g.excluded.clear();
  g.phase_sprays(u * lerp(0.6, 0.36, g.density_lerp), rounded(1.3 * static_cast<double>(n) * o) + 1);
  g.phase_blooms(half, 0.3 * u);
  g.excluded.clear();

  if (opt.forbid && !opt.scattered) {
    const int before = g.phase_pockets(0.5 * u, 3);
    if (static_cast<int>(g.elements.size()) > before) {
      g.phase_blooms(quarter, 0.3 * u);
      // Starts at the first pocket element, so that older stems do not get a second set of leaves.
      g.phase_leaves(before);
      g.excluded.clear();
      g.phase_sprays(0.36 * u, 3);
      g.excluded.clear();
    }
  }
  if (!opt.scattered) g.phase_fill(u * lerp(0.3, 0.13, g.density_lerp), rounded(10 * static_cast<double>(n) * o) + 2);
}

}  // namespace

double free_bloom_count(double area, double unit, double density) {
  const double r = 0.82 * unit;
  // An area of 160000 at unit 40 and density 0.85 gives about 13.7, so 14 blooms.
  return js_max(1, js_round(0.34 * area / (kPi * r * r) * density));
}

GrownGarden grow_garden(const GardenOptions& options) {
  GardenGrower g(options);
  // Without a usable size or a species nothing can be grown.
  if (!(std::isfinite(options.unit) && options.unit > 0) || options.species.empty())
    return {{}, std::move(g.field)};
  if (options.emblem) grow_emblem(g);
  else if (options.plant) grow_planted(g, *options.plant);
  else grow_free(g);
  return {std::move(g.elements), std::move(g.field)};
}

}  // namespace quillora::flora
