/*
 * Holds the bookkeeping that the growth phases share: appending elements, recording stem points,
 * searching for free places and testing shapes against the forbidden area. A finished stem line is
 * thinned into stem points, which enter a grid for nearest-point lookups and mark the field around
 * them as within reach. Phases then ask the field for gaps and come back here for the nearest stem
 * point. Elements are only appended, so an id stays valid as an index.
 */
#include "flowers/garden_grower.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flowers/counts.hpp"
#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

/// clamp(unit/7, max(1, L/360), max(S/12, 2)) for the region's longer and shorter side.
double field_cell(const Region& region, double unit) {
  const Bounds& b = region.bounds();
  const double w = b[2] - b[0];
  const double h = b[3] - b[1];
  const double longer = js_max(w, h);
  const double shorter = js_min(w, h);
  // A 720 by 300 region at unit 7 wants cells of 1, but the lower bound 720/360 raises them to 2,
  // which limits the grid's size and so the cost of a scan.
  return clamp(unit / 7, js_max(1, longer / 360), js_max(shorter / 12, 2));
}

Rng growth_rng(const GardenOptions& o) {
  // Returns a copy, so growth draws from its own generator object and not from the caller's.
  if (o.rng) return *o.rng;
  return Rng(1.0).fork("grow");  // the fork a drawing of the default seed uses
}

}  // namespace

double count_density(double density) {
  if (std::isnan(density)) density = 0.85;
  return clamp(density, 0.1, 1.6);
}

// The grid and the avoid list are built from the field, and density_lerp from density, so the
// members must keep their declaration order. The options are held by reference and must outlive
// the grower.
GardenGrower::GardenGrower(const GardenOptions& options)
    : o(options),
      field(options.region, field_cell(options.region, options.unit), options.wrap),
      rng(growth_rng(options)),
      stem_grid(field.x0, field.y0, field.width, field.height, options.unit),
      excluded(field.avoid_list()),
      unit(options.unit),
      reach_limit(3.2 * options.unit),
      density(count_density(options.density)),
      density_lerp(std::min(density, 1.0)) {
  longer_side = std::max(field.width, field.height);
}

int GardenGrower::add(const std::string& type, int layer, std::vector<FlowerPart> parts, Point origin, int parent) {
  GardenElement e;
  e.id = static_cast<int>(elements.size());
  e.type = type;
  e.layer = layer;
  e.parts = std::move(parts);
  e.born = born_++;
  e.parent = parent;
  e.origin = origin;
  elements.push_back(std::move(e));
  return elements.back().id;
}

void GardenGrower::add_stem_points(const Polyline& line, double w0, double w1, int element) {
  Polyline kept;
  for (const Point& p : line)
    if (kept.empty() || dist(p, kept.back()) >= field.cell) kept.push_back(p);
  const std::size_t n = kept.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point before = kept[i > 0 ? i - 1 : 0];
    const Point after = kept[std::min(i + 1, n - 1)];
    // Runs from 0 at the first kept point to 1 at the last; the max avoids 0/0 when only one point
    // is kept, which then gets width w0.
    const double t = static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(1, n - 1));
    // The size is read before the push, so the grid's index matches the entry in both stems and
    // stem_at.
    stem_grid.add(stems.size(), kept[i]);
    stems.push_back({kept[i], angle_to(before, after), lerp(w0, w1, t), element, 0});
    stem_at.push_back(kept[i]);
    field.mark_reach(kept[i], reach_limit);
  }
}

std::optional<Point> GardenGrower::settle(Point p) const {
  if (field.at(p.x, p.y) > 0.1 * unit) return p;
  // Rings past the grid's extent find nothing new (a huge unit must still end).
  const int max_rings = field.cols + field.rows;
  // Searches outwards in 24 directions, 15 degrees apart, and takes the first hit. A ring point
  // must be twice as free as the original point had to be.
  for (int ring = 1; ring * field.cell < 8 * unit && ring <= max_rings; ++ring) {
    const double r = ring * field.cell;
    for (int k = 0; k < 24; ++k) {
      const Point q = polar(p, k * kPi / 12, r);
      if (field.at(q.x, q.y) > 0.2 * unit) return q;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> GardenGrower::nearest_stem(Point p) const { return stem_grid.nearest(stem_at, p); }

void GardenGrower::clear_near(Point p, double r) { excluded.forget_near(p, r); }

bool GardenGrower::clear(const FlowerPart& part) const {
  if (!o.forbid) return true;
  for (const Point& q : part.outline)
    if (o.forbid(q)) return false;
  if (part.cluster)
    for (const Polyline& c : *part.cluster)
      for (const Point& q : c)
        if (o.forbid(q)) return false;
  return true;
}

bool GardenGrower::clear(const std::vector<FlowerPart>& parts) const {
  return std::all_of(parts.begin(), parts.end(), [&](const FlowerPart& part) { return clear(part); });
}

std::optional<StemEntry> GardenGrower::entry(Point p) const {
  const double cell = field.cell;
  const double x1 = field.x0 + field.width;
  const double y1 = field.y0 + field.height;
  const auto near_edge = [&](Point q) {
    return q.x < field.x0 + 2 * cell || q.x > x1 - 2 * cell || q.y < field.y0 + 2 * cell || q.y > y1 - 2 * cell;
  };
  // Every walk ends at the edge band at the latest (also in a wrapped field,
  // whose free values repeat beyond the bounds).
  const int max_steps = field.cols + field.rows + 4;
  std::optional<StemEntry> best;
  for (int k = 0; k < 24; ++k) {
    const double direction = k * kPi / 12;
    // Once an entry is known, later directions are walked only while they are shorter, so the
    // first of equal lengths wins. The heading is turned by kPi to point back at the start.
    for (int s = 1; s <= max_steps && (!best || s * cell < best->length); ++s) {
      const double walked = s * cell;
      const Point q = polar(p, direction, walked);
      if (forbidden(q) || field.at(q.x, q.y) < 0) break;
      if (near_edge(q)) {
        if (!best || walked < best->length) best = StemEntry{q, direction + kPi, walked};
        break;
      }
    }
  }
  return best;
}

void GardenGrower::open_field() { field.open_reach(); }

int GardenGrower::variant_pick(Rng& g) const {
  // With one variant or none the range is just 0.
  return whole_count(g.integer(0, std::max(0, o.variants - 1)));
}

}  // namespace quillora::flora
