// The phases of garden growth: blooms into the largest free spots within
// reach of a stem, leaves along the stems, sprays into middle-sized gaps,
// stems into pockets cut off by keep-out areas, and small fill. Each phase
// has a bounded number of attempts; each attempt scans the field once.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "flowers/counts.hpp"
#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/garden_grower.hpp"
#include "flowers/js_number.hpp"
#include "flowers/sprays.hpp"

namespace quillora::flora {

namespace {

// Straight up, as y grows downwards.
constexpr double kUp = -kPi / 2;

// A free vector, used as an end tangent of a hermite curve.
Point direction(double angle, double length) { return polar({0, 0}, angle, length); }

std::string label(const char* prefix, long long n) { return prefix + std::to_string(n); }

}  // namespace

// Takes the largest free spot again and again. A success stamps the field and a failure excludes
// part of the spot, so the next scan finds another place; failures count towards the limit of six
// attempts per wanted bloom.
void GardenGrower::phase_blooms(long long count, double min_radius) {
  long long placed = 0;
  for (long long r = 0; r < 6 * count && placed < count; ++r) {
    const std::optional<FieldSpot> spot = field.largest(reach_limit, excluded);
    // No other spot is larger, so one that is too small ends the phase.
    if (!spot || spot->r < min_radius) return;
    const Point at{spot->x, spot->y};
    Rng g = rng.fork(label("g", r));
    const double share = g.range(0.72, 0.92);
    // A spot of radius 50 with share 0.8 offers 40; at unit 40 and a drawn 0.9 the head is held to
    // 36.
    const double radius = clamp(spot->r * share, min_radius, unit * g.range(0.72, 1));
    const std::optional<std::size_t> near = nearest_stem(at);
    const double out = near ? angle_to(stems[*near].p, at) : kUp;
    // Faces away from the stem, then turns 30 percent of the way towards up: a head pointing right
    // is tilted up by 27 degrees before the jitter.
    const double facing = out + angle_diff(out, kUp) * 0.3 + g.jit(0.4);
    const FlowerSpecies& species = o.species[*g.pick(o.species.size())];
    const double tilt = g.range(species.tilt[0], species.tilt[1]);
    const int variant = variant_pick(g);
    // A head that touches a forbidden place, or that no branch reaches in a
    // plan that needs one, is not placed; the branch is sought first, so a
    // head is only built when it may be placed.
    const Point anchor = flower_anchor(species, at, radius, facing, tilt);
    // The spot's centre is within reach, but the anchor lies elsewhere on the head, so the branch
    // may be a little longer than the reach limit.
    const std::optional<Branch> branch = branch_to(anchor, facing, 1.15 * reach_limit);
    std::optional<Flower> flower;
    if (branch || o.scattered) flower = build_flower(species, g, at, radius, facing, tilt, variant, o.detail);
    if (!flower || !clear(flower->parts)) {
      // Only the middle of the spot is excluded, which leaves its outer part open to a later
      // attempt.
      excluded.add({at.x, at.y, 0.6 * spot->r});
      continue;
    }
    // Committed only after the head has passed its test, so a rejected bloom leaves no bare branch
    // behind. In a scattered plan a bloom may have no parent.
    const int parent = branch ? commit_branch(*branch) : -1;
    add("bloom", 4, std::move(flower->parts), flower->anchor, parent);
    field.stamp_disc(at.x, at.y, radius, 1.02);
    // The new growth may offer a better stem point, so failed spots nearby get another chance.
    clear_near(at, 2 * spot->r);
    ++placed;
  }
}

void GardenGrower::phase_leaves(int first_id) {
  const double base = 0.85 * unit;
  // Spacing follows the density as given (only counts clamp it).
  const double leaf_density = std::isnan(o.density) ? 0.85 : o.density;
  // Fixed before the loop, so the leaves added below are not visited. Ids equal indexes, which
  // lets first_id serve as the starting index.
  const std::size_t count = elements.size();
  for (std::size_t e = static_cast<std::size_t>(std::max(first_id, 0)); e < count; ++e) {
    if (elements[e].type != "stem" || elements[e].parts.empty() || !elements[e].parts[0].rib) continue;
    const Polyline rib = *elements[e].parts[0].rib;  // elements grows below
    const int stem = elements[e].id;
    const double n = static_cast<double>(rib.size());
    Rng g = rng.fork(label("l", stem));
    const double per_stem = polyline_length(rib) / (0.8 * unit) * leaf_density;
    // A rib 320 long with 60 points, at unit 40 and density 0.85, wants 8.5 leaves, so one every 7
    // points. At least two are wanted on a short stem.
    const double spacing_wanted = js_round(n / js_max(2, per_stem));
    // Written so that NaN also falls to the minimum of 3.
    const long long spacing = spacing_wanted > 3 ? whole_count(spacing_wanted) : 3;
    double side = g.chance(0.5) ? 1 : -1;
    // Starts at 8 percent of the rib, at index 1 or later, and stops before the last point,
    // because the direction is taken from both neighbours. With 60 points and spacing 7 it visits
    // 5, 12 and so on up to 54.
    for (long long i = std::max(1LL, static_cast<long long>(js_round(0.08 * n))); i < static_cast<long long>(n) - 1;
         i += spacing) {
      // Flipped before any leaf can be skipped, so sides follow the position on the stem and not
      // the leaves that were placed.
      side = -side;
      const Point p = rib[static_cast<std::size_t>(i)];
      const double along = angle_to(rib[static_cast<std::size_t>(i - 1)], rib[static_cast<std::size_t>(i + 1)]);
      const double angle = along + side * g.range(0.62, 1.05);
      const std::string& kind = o.species[*g.pick(o.species.size())].leaf;
      const double size = fit_leaf(p, angle, base * g.range(0.62, 1.12));
      if (size < 0.3 * unit) continue;
      Rng leaf_rng = g.fork(static_cast<double>(i));
      const bool compound = g.chance(0.5);
      std::vector<FlowerPart> parts = build_foliage(leaf_rng, p, angle, size, kind, compound);
      if (!clear(parts)) continue;
      add("leaf", 2, std::move(parts), p, stem);
      const Point middle = polar(p, angle, 0.55 * size);
      // Covers the leaf from about 19 to 91 percent of its length and leaves its foot at the stem
      // open.
      field.stamp_disc(middle.x, middle.y, 0.36 * size, 0.95);
    }
  }
}

double GardenGrower::fit_leaf(Point p, double angle, double wanted) const {
  // The first three cells lie on the stem itself: only deep cover stops there.
  const int max_steps = field.cols + field.rows + 3;
  double d = 0;
  // Walks cell by cell until the field is no longer free. The result is a whole number of cells:
  // an open walk of 32 with cell 5 returns 35.
  for (int k = 0; d < wanted && k <= max_steps; ++k, d += field.cell) {
    const Point q = polar(p, angle, d);
    const double f = field.at(q.x, q.y);
    if (k < 3 ? f < -unit : f < 0.02 * unit) return d;
  }
  return d;
}

void GardenGrower::phase_sprays(double min_radius, long long count) {
  if (o.sprays.empty()) return;
  long long placed = 0;
  for (long long a = 0; a < 5 * count && placed < count; ++a) {
    const std::optional<FieldSpot> spot = field.largest(reach_limit, excluded);
    if (!spot || spot->r < min_radius) return;
    const Point at{spot->x, spot->y};
    Rng g = rng.fork(label("s", a));
    const std::optional<std::size_t> near = nearest_stem(at);
    // A spray needs a branch, so without stem points there is nothing to do.
    if (!near) return;
    const double out = angle_to(stems[*near].p, at);
    const double size = clamp(1.5 * spot->r, 0.35 * unit, 1.7 * unit);
    const double heading = out + angle_diff(out, kUp) * 0.25;
    // Steps back from the centre so that the spray lies across the gap: a spot of radius 20 at
    // unit 40 gives size 30 and a base 15 behind the centre.
    const Point base = polar(at, heading + kPi, js_min(0.8 * spot->r, 0.5 * size));
    const std::string& kind = o.sprays[*g.pick(o.sprays.size())];
    const int variant = variant_pick(g);
    // As with blooms: the branch first, the spray only when one reaches it.
    const std::optional<Branch> branch = branch_to(base, heading, reach_limit);
    std::vector<FlowerPart> parts;
    if (branch) parts = build_spray(kind, g, base, heading, size, variant);
    if (!branch || !clear(parts)) {
      excluded.add({at.x, at.y, 0.7 * spot->r});
      continue;
    }
    const int parent = commit_branch(*branch);
    add("spray", 3, std::move(parts), base, parent);
    field.stamp_disc(at.x, at.y, spot->r, 0.9);
    clear_near(at, 2 * spot->r);
    ++placed;
  }
}

int GardenGrower::phase_pockets(double min_radius, long long count) {
  const int before = static_cast<int>(elements.size());
  // A list of its own, because pockets are sought at any distance and failures there say nothing
  // about the other phases.
  AvoidList tried = field.avoid_list();
  long long grown = 0;
  for (long long d = 0; d < 4 * count && grown < count; ++d) {
    // An infinite reach also admits cells that no stem has marked, which is what makes a pocket.
    const std::optional<FieldSpot> spot = field.largest(std::numeric_limits<double>::infinity(), tried);
    if (!spot || spot->r < min_radius) break;
    const std::optional<StemEntry> e = entry({spot->x, spot->y});
    std::optional<int> stem;
    if (e) {
      // The length is a fraction of the longer side and runs past the centre by 0.8 of the radius:
      // 120 to go and a radius of 25 on a side of 400 give 0.35.
      const StemSeed seed{e->at, e->heading, (e->length + 0.8 * spot->r) / longer_side, false};
      stem = main_stem(seed, static_cast<int>(100 + d));
    }
    if (!stem) {
      tried.add(*spot);
      continue;
    }
    ++grown;
  }
  // Also the id of the first element grown here, if there is one.
  return before;
}

void GardenGrower::phase_fill(double min_radius, long long count) {
  long long added = 0;
  for (long long a = 0; a < 3 * count && added < count; ++a) {
    const std::optional<FieldSpot> spot = field.largest(reach_limit, excluded);
    if (!spot || spot->r < min_radius) return;
    const Point at{spot->x, spot->y};
    const double free = spot->r;
    Rng g = rng.fork(label("f", a));
    const std::optional<std::size_t> near = nearest_stem(at);
    if (!near) return;
    const StemPoint h = stems[*near];
    const double d = dist(h.p, at);
    if (d > 1.5 * unit) {
      excluded.add({at.x, at.y, free});
      continue;
    }
    const double out = angle_to(h.p, at);
    // The shape starts at the stem, so the distance is added to reach into the gap: 20 away with
    // 10 free gives 27 at unit 40.
    const double size = clamp(d + 0.7 * free, 0.12 * unit, 0.8 * unit);
    const double choice = g.next();
    const FlowerSpecies& species = o.species[*g.pick(o.species.size())];
    std::vector<FlowerPart> parts;
    std::string type;
    int layer = 2;
    // Leaves take 45 percent of the draws, buds 30 and tendrils 25; without tendrils their share
    // goes to buds.
    if (choice < 0.45) {
      parts = build_foliage(g, h.p, out, size, species.leaf);
      type = "leaf";
    } else if (choice < 0.75 || !o.tendrils) {
      const Polyline twig = hermite(h.p, direction(h.tangent, d), at, direction(out, 0.6 * d), 10);
      FlowerPart twig_part = stem_part(twig, 0.012 * unit, 0.006 * unit);
      const int variant = variant_pick(g);
      std::vector<FlowerPart> bud = build_bud(g, at, out, js_max(0.9 * free, 0.12 * unit), variant);
      // Twig and bud stand or fall together. If either is forbidden, parts stays empty and the
      // attempt ends below.
      if (clear(twig_part) && clear(bud)) {
        add("stem", 1, {std::move(twig_part)}, h.p, h.element);
        parts = std::move(bud);
      }
      type = "bud";
      layer = 4;
    } else {
      const double angle = h.tangent + g.jit(0.6);
      parts.push_back(build_tendril(g, h.p, angle, js_max(free, 0.2 * unit)));
      type = "tendril";
    }
    // Stamped even when the shape is then rejected, so the next scan moves on to another gap
    // without an exclusion.
    field.stamp_disc(at.x, at.y, free, 0.92);
    if (parts.empty() || !clear(parts)) continue;
    add(type, layer, std::move(parts), h.p, h.element);
    ++added;
  }
}

}  // namespace quillora::flora
