// Stems of a garden: main stems that wander from their seeds into free
// space, curved branches from a stem to a bloom or spray, and the caller's
// planted stems and blooms.

#include <algorithm>
#include <cmath>
#include <string>

#include "flowers/counts.hpp"
#include "flowers/flower.hpp"
#include "flowers/fm.hpp"
#include "flowers/foliage.hpp"
#include "flowers/garden_grower.hpp"
#include "flowers/js_number.hpp"
#include "flowers/noise.hpp"

namespace quillora::flora {

namespace {

/// A stem never takes more steps than this many times the grid's cells
/// along both sides (a wrapped field has no edge to stop it).
constexpr int kStemStepsPerCell = 16;

Point direction(double angle, double length) { return polar({0, 0}, angle, length); }

bool finite_number(double v) { return std::isfinite(v); }

// One NaN or infinity rejects the whole stem. An empty line passes here, which is why plant() also
// tests the size.
bool finite_stem(const PlantedStem& s) {
  for (const Point& p : s.line)
    if (!finite_number(p.x) || !finite_number(p.y)) return false;
  return finite_number(s.widths[0]) && finite_number(s.widths[1]);
}

bool finite_bloom(const PlantedBloom& b) {
  return finite_number(b.at.x) && finite_number(b.at.y) && finite_number(b.radius) && finite_number(b.facing);
}

}  // namespace

// Walks from the settled seed one step at a time, reading the field before each turn. Nothing is
// added or stamped until the finished ribbon has passed its tests, so a failed seed leaves the
// garden unchanged.
std::optional<int> GardenGrower::main_stem(const StemSeed& seed, int index) {
  Rng g = rng.fork("stem" + std::to_string(index));
  const double max_length = seed.length * longer_side;
  // At least 0.8 of a cell, so on a coarse grid each step still reaches a noticeably different
  // reading.
  const double step = js_max(0.11 * unit, 0.8 * field.cell);
  Rng sway_rng = g.fork("w");
  const ValueNoise noise(sway_rng, 3);
  const std::optional<Point> start = settle(seed.at);
  if (!start) return std::nullopt;

  const double base = seed.heading;
  double heading = base;
  double phase = g.range(0, kTau);
  const double side = g.chance(0.5) ? 1 : -1;
  const double clearance = 0.26 * unit;
  Polyline points{*start};
  double grown = 0;
  const long long max_steps = static_cast<long long>(kStemStepsPerCell) * (field.cols + field.rows);
  for (long long steps = 0; grown < max_length && steps < max_steps; ++steps) {
    const Point at = points.back();
    const double a = js_max(field.at(at.x, at.y), 0);
    // Roomier places get longer waves: 1.2 units of room give a wavelength of 6 units, 0.5 gives
    // the minimum of 3. That minimum also keeps the division below away from zero.
    const double wavelength = clamp(5 * a, 3 * unit, 9 * unit);
    phase += step / wavelength * kTau;
    const double wanted =
        base + side * fm::sin(phase) * 0.62 * o.sway + noise(grown / (3 * unit)) * 0.25 * o.sway;
    // Runs from 1 with no room to 0 at 0.9 units. At 0.45 units it is 0.5, so the target moves 0.5
    // · 0.85 = 0.425 of the way from the wanted heading to the escape direction.
    const double crowding = 1 - clamp(a / (0.9 * unit), 0, 1);
    const Point slope = field.gradient(at.x, at.y, 2.5 * field.cell);
    // A flat field has no uphill direction, and atan2(0, 0) would pull the stem towards +x, so the
    // present heading stands in.
    const double escape = (slope.x == 0 && slope.y == 0) ? heading : fm::atan2(slope.y, slope.x);
    const double target = wanted + angle_diff(wanted, escape) * crowding * 0.85;
    // At most 0.24 radians (about 14°) per step, so the line bends instead of kinking.
    heading += clamp(angle_diff(heading, target), -0.24, 0.24);
    const Point next = polar(at, heading, step);
    const double f = field.at(next.x, next.y);
    // The rejected point is never stored. The clearance test waits until two units have grown, so
    // a stem may start in a tight spot, but negative field values and forbidden places stop it at
    // once.
    if (f < 0 || forbidden(next) || (grown > 2 * unit && f < clearance)) break;
    points.push_back(next);
    grown += step;
  }

  // The spine stays out of forbidden places; its ribbon must too: a stem
  // that grazes one is cut back to before it.
  const double w0 = 0.05 * unit;
  const double w1 = 0.012 * unit;
  FlowerPart part = stem_part(points, w0, w1);
  bool trimmed = false;
  // The ribbon is rebuilt after each cut because clear() must judge the shape that will be drawn.
  // If three points are reached without success, the size test below drops the stem.
  while (points.size() >= 4 && !clear(part)) {
    points.pop_back();
    part = stem_part(points, w0, w1);
    trimmed = true;
  }
  if (points.size() < 4) return std::nullopt;
  const int id = add("stem", 1, {part}, points.front(), -1);
  add_stem_points(points, w0, w1, id);
  field.stamp_line(points, 0.09 * unit);
  if (seed.crown) {
    const std::size_t n = points.size();
    // After a cut the heading belongs to points that are gone, so the bloom follows the last
    // remaining segment. A bloom that does not fit is left out and the stem stays.
    bloom_at(points.back(), trimmed ? angle_to(points[n - 2], points[n - 1]) : heading, unit, id);
  }
  return id;
}

// Returns the flower's anchor, or nothing, with no element added and no space stamped. Species,
// tilt, variant and flower draw from one generator in this order; reordering them changes the
// flowers.
std::optional<Point> GardenGrower::bloom_at(Point at, double facing, double radius, int parent) {
  Rng g = rng.fork("b" + std::to_string(elements.size()));
  const FlowerSpecies& species = o.species[*g.pick(o.species.size())];
  const double tilt = g.range(species.tilt[0], species.tilt[1]);
  const int variant = variant_pick(g);
  Flower flower = build_flower(species, g, at, radius, facing, tilt, variant, o.detail);
  if (!clear(flower.parts)) return std::nullopt;
  add("bloom", 4, std::move(flower.parts), flower.anchor, parent);
  field.stamp_disc(at.x, at.y, radius, 0.92);
  return flower.anchor;
}

// branch_to tests this ribbon and commit_branch draws it, so both must get it here. With a unit of
// 100, a parent width of 5 gives 3.6, limited to 3.4, tapering to 0.8.
FlowerPart GardenGrower::branch_part(const Polyline& line, const StemPoint& from) const {
  return stem_part(line, clamp(0.72 * from.width, 0.012 * unit, 0.034 * unit), 0.008 * unit);
}

// Only searches: the first candidate whose curve passes every test is returned, and commit_branch
// makes it part of the garden. The heading is the direction in which the curve arrives at the
// target.
std::optional<Branch> GardenGrower::branch_to(Point target, double heading, double max_distance) const {
  // The six nearest stem points, busy ones counting as farther; equal keys
  // keep the stem points' order.
  struct Candidate {
    std::size_t index;
    double distance;
    double key;
  };
  constexpr std::size_t kCandidates = 6;
  std::vector<Candidate> nearest;
  std::vector<std::size_t> around;
  stem_grid.near(target, max_distance, around);
  // Ascending indexes give ties a fixed order, whatever order the grid returns.
  std::sort(around.begin(), around.end());
  for (const std::size_t i : around) {
    const double d = dist(stems[i].p, target);
    // Written as a negation so that a NaN distance is dropped too.
    if (!(d > 0.14 * unit && d < max_distance)) continue;
    // Each earlier use costs one unit: with a unit of 100, a point 150 away used once has key 250
    // and loses to an unused one 240 away.
    const Candidate c{i, d, d + stems[i].used * unit};
    if (nearest.size() == kCandidates && !(c.key < nearest.back().key)) continue;
    auto at = std::upper_bound(nearest.begin(), nearest.end(), c.key,
                               [](double key, const Candidate& other) { return key < other.key; });
    nearest.insert(at, c);
    if (nearest.size() > kCandidates) nearest.pop_back();
  }
  for (const Candidate& c : nearest) {
    const StemPoint& from = stems[c.index];
    const double delta = angle_diff(from.tangent, angle_to(from.p, target));
    // Beyond 2.3 radians (about 132°) the target lies behind the stem's direction of growth.
    if (std::abs(delta) > 2.3) continue;
    // The branch leaves within 0.55 radians of the stem's tangent, and the curve makes the rest of
    // the turn.
    const double leave = from.tangent + clamp(delta, -0.55, 0.55);
    const double d = c.distance;
    // Both tangents scale with the distance, so short and long branches bend alike.
    Polyline line = hermite(from.p, direction(leave, 1.1 * d), target, direction(heading, 0.825 * d), 22);
    int crowded = 0;  // points from the fifth to the third-last that cut through occupied space
    // The start sits on a stem already stamped into the field, so the ends are not counted. Of the
    // 23 points, indexes 4 to 20 are.
    for (std::size_t k = 4; k + 2 < line.size(); ++k)
      if (field.at(line[k].x, line[k].y) < -0.04 * unit) ++crowded;
    if (crowded > 3) continue;
    if (std::any_of(line.begin(), line.end(), [&](Point q) { return forbidden(q); })) continue;
    if (o.forbid && !clear(branch_part(line, from))) continue;
    return Branch{std::move(line), c.index};
  }
  return std::nullopt;
}

int GardenGrower::commit_branch(const Branch& branch, double fraction) {
  ++stems[branch.from].used;
  const StemPoint from = stems[branch.from];  // stems grows below
  FlowerPart part = branch_part(branch.line, from);
  // Read before the part is moved into add().
  const double w0 = (*part.widths)[0];
  const double w1 = (*part.widths)[1];
  const int id = add("stem", 1, {std::move(part)}, branch.line.front(), from.element);
  const std::size_t n = branch.line.size();
  // At least two points, so the inner line has a segment. For 23 points and a fraction of 0.6,
  // 13.8 rounds to 14, and the width below is taken 13/22 of the way from w0 to w1.
  const std::size_t k = std::min(n, std::max<std::size_t>(2, whole_count(js_round(fraction * n))));
  // The inner part of the branch can feed further branches; its width at the
  // cut is the ribbon's width there.
  const Polyline inner(branch.line.begin(), branch.line.begin() + static_cast<std::ptrdiff_t>(k));
  add_stem_points(inner, w0, lerp(w0, w1, static_cast<double>(k - 1) / static_cast<double>(n - 1)), id);
  field.stamp_line(branch.line, 0.05 * unit);
  return id;
}

// Planted items are placed as given, without the clear() or forbidden() tests that grown ones must
// pass; those with too few points or non-finite numbers are skipped.
void GardenGrower::plant(const PlantedGarden& planted) {
  for (const PlantedStem& s : planted.stems) {
    if (s.line.size() < 2 || !finite_stem(s)) continue;
    const int id = add("stem", 1, {stem_part(s.line, s.widths[0], s.widths[1])}, s.line.front(), -1);
    add_stem_points(s.line, s.widths[0], s.widths[1], id);
    // A very thin stem still claims a band based on 0.05 units.
    field.stamp_line(s.line, js_max(s.widths[0], 0.05 * unit));
  }
  const double count = static_cast<double>(o.species.size());
  for (std::size_t i = 0; i < planted.blooms.size(); ++i) {
    const PlantedBloom& b = planted.blooms[i];
    if (!finite_bloom(b)) continue;
    // Named by the caller's index, so a skipped bloom does not rename the streams of later ones.
    Rng g = rng.fork("pb" + std::to_string(i));
    // Any index wraps into the species list: with five species, 7 picks 2 and −1 picks 4. A given
    // flower uses up no draw.
    const std::size_t which = b.flower ? static_cast<std::size_t>(positive_mod(*b.flower, count))
                                       : *g.pick(o.species.size());
    const FlowerSpecies& species = o.species[which];
    const double tilt = g.range(species.tilt[0], species.tilt[1]);
    const int variant = b.variant ? *b.variant : variant_pick(g);
    Flower flower = build_flower(species, g, b.at, b.radius, b.facing, tilt, variant, o.detail);
    add("bloom", 4, std::move(flower.parts), flower.anchor, -1);
    field.stamp_disc(b.at.x, b.at.y, b.radius, 1.02);
  }
}

}  // namespace quillora::flora
