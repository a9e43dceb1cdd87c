/*
 * Turns a request into a composition plan and then into a grown garden. The seed's generator is
 * forked once for planning, once for picking species and once for growing. The plan supplies the
 * region, seeds, wrapping and density factor that growth reads, and a failed plan returns its
 * error before anything is grown.
 */
#include "tools/flora_garden_setup.hpp"

#include <cmath>

#include "flowers/geometry.hpp"
#include "flowers/species.hpp"
#include "flowers/sprays.hpp"

namespace quillora::flora::cli {

Outcome<PlannedGarden> grow_request(const GardenRequest& r) {
  const Rng root(r.seed);
  Rng plan_rng = root.fork("plan");
  CompositionOptions co;
  co.width = r.width;
  co.height = r.height;
  co.rng = &plan_rng;
  co.exclude = r.exclude;
  co.pad = 0.02 * std::min(r.width, r.height);
  Outcome<CompositionPlan> plan = plan_composition(r.composition, co);
  if (!plan.ok()) return Outcome<PlannedGarden>::failure(plan.error);
  const Bounds& b = plan.value->region.bounds();
  const double area = std::max(1.0, (b[2] - b[0]) * (b[3] - b[1]));
  // Bounds of 900 by 600 give sqrt(540000) / 7.5, about 98, times the plan's scale. The scale
  // comes after the clamp, so the unit can leave 14 to 170; a requested bloom size is used
  // unscaled.
  const double unit = r.bloom_size.value_or(clamp(std::sqrt(area) / 7.5, 14, 170) * plan.value->scale);
  const double detail = plan.value->emblem ? clamp(std::min(r.width, r.height) / 160, 0.1, 1) : clamp(unit / 80, 0.25, 1);

  Rng pick = root.fork("species");
  std::vector<FlowerSpecies> species;
  for (int k = 0; k < 4; ++k) species.push_back(builtin_species()[*pick.pick(builtin_species().size())]);
  const std::vector<std::string>& sprays = spray_names();
  std::function<bool(Point)> forbid;
  if (!r.exclude.empty())
    forbid = [exclude = r.exclude](Point p) {
      // The strict comparisons leave a point exactly on a rectangle's edge allowed.
      for (const Rect& e : exclude)
        if (e.x < p.x && p.x < e.x + e.width && e.y < p.y && p.y < e.y + e.height) return true;
      return false;
    };
  Rng grow_rng = root.fork("grow");
  const CompositionPlan& p = *plan.value;
  GardenOptions o;
  o.region = p.region;
  o.seeds = p.seeds;
  o.rng = &grow_rng;
  o.species = std::move(species);
  o.sprays = {sprays.begin(), sprays.begin() + default_spray_count()};
  o.variants = r.variants;
  o.unit = unit;
  o.density = r.density * p.density;
  o.wrap = {p.wrap_x, p.wrap_y};
  o.scattered = p.scattered;
  o.emblem = p.emblem;
  o.forbid = std::move(forbid);
  o.detail = detail;
  return Outcome<PlannedGarden>::success(PlannedGarden{p, grow_garden(o), unit});
}

}  // namespace quillora::flora::cli
