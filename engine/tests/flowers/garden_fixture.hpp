/*
 * Turns a small GardenSetup into a finished garden for the growth tests. grow() plans the
 * composition, works out region, unit and detail, then hands everything to grow_garden. Each
 * random stage draws from its own named fork of one root generator, so equal setups repeat and no
 * stage shifts another. The remaining helpers count elements, compare two gardens and test points
 * against the excluded rectangles.
 */
#pragma once
// Gardens grown from a composition plan the way a drawing sets them up
// (four species of the seed's "species" fork, the default sprays, the
// default unit and detail), for the growth tests.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flowers/composition.hpp"
#include "flowers/garden.hpp"
#include "flowers/random.hpp"
#include "flowers/species.hpp"
#include "flowers/sprays.hpp"

namespace quillora::flora::testing {

// An empty unit means the size is derived from the region. A set plant also makes grow() use the
// whole canvas as region instead of the plan's.
struct GardenSetup {
  std::string composition = "panel";
  double width = 480;
  double height = 360;
  double seed = 1;
  std::vector<Rect> exclude;
  double density = 0.85;
  std::optional<double> unit;
  std::optional<PlantedGarden> plant;
};

/// True strictly inside the rectangle.
inline bool strictly_inside(const Rect& r, Point p) {
  // A point on an edge counts as outside: for x 150 and width 160, x = 150 and x = 310 both give
  // false.
  return r.x < p.x && p.x < r.x + r.width && r.y < p.y && p.y < r.y + r.height;
}

// The generator comes by value, so the caller's copy does not advance. The four picks are
// independent, so a species can appear twice.
inline std::vector<FlowerSpecies> four_species(Rng species_rng) {
  std::vector<FlowerSpecies> out;
  for (int k = 0; k < 4; ++k) out.push_back(builtin_species()[*species_rng.pick(builtin_species().size())]);
  return out;
}

inline std::vector<std::string> default_sprays() {
  const std::vector<std::string>& all = spray_names();
  return {all.begin(), all.begin() + default_spray_count()};
}

/// The unit a drawing takes without a bloom size: clamp(√A/7.5, 14, 170)·scale.
inline double default_unit(const Region& region, double scale) {
  // Bounds are x0, y0, x1, y1. A 480 by 360 region gives √172800 / 7.5 ≈ 55.4. The scale
  // multiplies after the clamp, so the result may leave 14 to 170.
  const Bounds& b = region.bounds();
  const double area = std::max(1.0, (b[2] - b[0]) * (b[3] - b[1]));
  return std::min(170.0, std::max(14.0, std::sqrt(area) / 7.5)) * scale;
}

inline GrownGarden grow(const GardenSetup& s) {
  const Rng root(s.seed);
  Rng plan_rng = root.fork("plan");
  CompositionOptions co;
  co.width = s.width;
  co.height = s.height;
  // The options keep a pointer, so plan_rng has to outlive the planning call; grow_rng below
  // likewise.
  co.rng = &plan_rng;
  co.exclude = s.exclude;
  co.pad = 0.02 * std::min(s.width, s.height);
  // The result is dereferenced directly, so a setup must name a composition that can be planned.
  const CompositionPlan plan = *plan_composition(s.composition, co).value;
  const Region region = s.plant ? rect_region(0, 0, s.width, s.height) : plan.region;
  const double unit = s.unit.value_or(default_unit(region, plan.scale));
  Rng grow_rng = root.fork("grow");
  const std::vector<Rect> exclude = s.exclude;
  // Stays an empty function when nothing is excluded.
  std::function<bool(Point)> forbid;
  if (!exclude.empty())
    forbid = [exclude](Point p) {
      for (const Rect& r : exclude)
        if (strictly_inside(r, p)) return true;
      return false;
    };
  GardenOptions o;
  o.region = region;
  o.seeds = plan.seeds;
  o.rng = &grow_rng;
  o.species = four_species(root.fork("species"));
  o.plant = s.plant;
  o.sprays = default_sprays();
  o.variants = 4;
  o.unit = unit;
  o.density = s.density * plan.density;
  o.sway = 1;
  o.wrap = {plan.wrap_x, plan.wrap_y};
  o.scattered = plan.scattered;
  o.emblem = plan.emblem;
  o.forbid = forbid;
  o.tendrils = true;
  // Units of 20 or less give 0.25 and units of 80 or more give 1; 55.4 gives about 0.69.
  o.detail = std::min(1.0, std::max(0.25, unit / 80));
  return grow_garden(o);
}

inline int count_type(const std::vector<GardenElement>& elements, const std::string& type) {
  int n = 0;
  for (const GardenElement& e : elements) n += e.type == type ? 1 : 0;
  return n;
}

/// Same ids, types, layers, births, parents, origins and part geometry.
inline bool same_elements(const std::vector<GardenElement>& a, const std::vector<GardenElement>& b) {
  // Equal sizes first, so that b[i] below stays in range.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const GardenElement& x = a[i];
    const GardenElement& y = b[i];
    if (x.id != y.id || x.type != y.type || x.layer != y.layer || x.born != y.born || x.parent != y.parent ||
        x.origin != y.origin || x.parts.size() != y.parts.size())
      return false;
    for (std::size_t k = 0; k < x.parts.size(); ++k) {
      const FlowerPart& p = x.parts[k];
      const FlowerPart& q = y.parts[k];
      if (p.kind != q.kind || p.outline != q.outline || p.cluster != q.cluster || p.variant != q.variant ||
          p.shade != q.shade)
        return false;
    }
  }
  return true;
}

}  // namespace quillora::flora::testing
