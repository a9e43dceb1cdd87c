// Interim: replaced by the real implementation; delete on merge.
// Only the planted stems and blooms, and one bloom on each crowned seed.

#include "flowers/garden.hpp"

#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

// A cell is a seventh of the unit, within limits set by the region: at 720 by 300 and unit 40 that
// is about 5.7, between 2 and 25.
double cell_size(const Region& region, double unit) {
  const Bounds b = region.bounds();
  const double longer = std::max(b[2] - b[0], b[3] - b[1]);
  const double shorter = std::min(b[2] - b[0], b[3] - b[1]);
  return clamp(unit / 7, std::max(1.0, longer / 360), std::max(shorter / 12, 2.0));
}

}  // namespace

// Planted input takes precedence: its branch returns before the seeds are looked at. No element
// here has a parent.
GrownGarden grow_garden(const GardenOptions& o) {
  GrownGarden out{{}, SpaceField(o.region, cell_size(o.region, o.unit), o.wrap)};
  const auto add = [&](std::string type, int layer, std::vector<FlowerPart> parts, Point origin) {
    const int id = static_cast<int>(out.elements.size());
    out.elements.push_back({id, std::move(type), layer, std::move(parts), id, -1, origin});
  };
  // Takes its generator by value and draws species, tilt and variant before the flower is built
  // from the same generator, so changing the order of the draws changes the flower.
  const auto bloom = [&](Rng g, Point at, double radius, double facing, std::optional<int> flower,
                         std::optional<int> variant) {
    const std::size_t n = o.species.size();
    // An index past the end wraps round: 5 with three species gives 2. The generator is drawn from
    // only when no index is given.
    const FlowerSpecies& species = o.species[flower ? static_cast<std::size_t>(*flower) % n : *g.pick(n)];
    const double tilt = g.range(species.tilt[0], species.tilt[1]);
    const int v = variant ? *variant : static_cast<int>(g.integer(0, std::max(0, o.variants - 1)));
    Flower f = build_flower(species, g, at, radius, facing, tilt, v, o.detail);
    add("bloom", 4, std::move(f.parts), f.anchor);
    out.field.stamp_disc(at.x, at.y, radius, 1.02);
  };
  if (o.plant) {
    for (const PlantedStem& s : o.plant->stems) {
      if (s.line.size() < 2) continue;
      add("stem", 1, {stem_part(s.line, s.widths[0], s.widths[1])}, s.line.front());
      // The blocked line has a minimum width, so a hairline stem still keeps space: at unit 40 a
      // half-width of 1 counts as 2.
      out.field.stamp_line(s.line, std::max(s.widths[0], 0.05 * o.unit));
    }
    for (std::size_t i = 0; i < o.plant->blooms.size(); ++i) {
      const PlantedBloom& b = o.plant->blooms[i];
      bloom(o.rng->fork("pb" + std::to_string(i)), b.at, b.radius, b.facing, b.flower, b.variant);
    }
    return out;
  }
  // A crowned seed gets a head of one full unit in radius that faces along the seed's heading.
  for (std::size_t i = 0; i < o.seeds.size(); ++i)
    if (o.seeds[i].crown) bloom(o.rng->fork("b" + std::to_string(i)), o.seeds[i].at, o.unit, o.seeds[i].heading, {}, {});
  return out;
}

}  // namespace quillora::flora
