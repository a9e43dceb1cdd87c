/*
 * Builds the green and small parts around a bloom: single and compound leaves, buds, tendrils,
 * berries and stems. The single leaf is the core: it bends a midrib, resamples it, and offsets
 * each sample to both sides by a width profile. Ferns, feathers and trifoliate leaves lay a stalk
 * first and hang such leaves along it, and a bud is three of them relabelled; palmate leaves are
 * traced by angle around a point instead. Angles are in radians, and each leaflet works on its own
 * fork of the generator.
 */
#include "flowers/foliage.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "flowers/counts.hpp"
#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"
#include "flowers/memo.hpp"
#include "flowers/noise.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

/// Every leaf of a kind asks this at the same fractions: remembered.
double base_shape(double t, double n, double e) {
  // t is clamped so that the sine stays non-negative under the fractional power; outside 0..1 the
  // width is practically 0. `n` below 1 moves the widest point towards the base, and `e` below 1
  // blunts the outline.
  thread_local NumberMemo<double, 3, 1024> memo;
  return memo.get({t, n, e}, [&] { return fm::pow(fm::sin(kPi * fm::pow(clamp(t, 0, 1), n)), e); });
}

Point direction(double angle, double length) { return polar({0, 0}, angle, length); }

/// The label of one leaflet of a pair: "3" + "1" or "3" + "-1".
std::string side_label(int pair, int side) { return std::to_string(pair) + (side > 0 ? "1" : "-1"); }

enum class LeafShape { Lance, Serrate, Heart, Lobed, Spatulate, Strap, Ovate };

/// The shape a leaf kind names, read once per leaf rather than per sample.
LeafShape leaf_shape(std::string_view kind) {
  if (kind == "lance") return LeafShape::Lance;
  if (kind == "serrate") return LeafShape::Serrate;
  if (kind == "heart") return LeafShape::Heart;
  if (kind == "lobed") return LeafShape::Lobed;
  if (kind == "spatulate") return LeafShape::Spatulate;
  if (kind == "strap") return LeafShape::Strap;
  // "ovate" and any unknown kind both land here.
  return LeafShape::Ovate;
}

double shape_profile(LeafShape shape, double t, double phase) {
  switch (shape) {
    case LeafShape::Lance:
      return base_shape(t, 0.85, 1.25);
    case LeafShape::Serrate: {
      // Eleven saw teeth: the width jumps to 1.09 of the plain profile at each tooth's start and
      // falls back to 1. At t = 0.05 the factor is 1.04.
      const double x = 11 * t;
      return base_shape(t, 0.8, 0.95) * (1 + 0.09 * (1 - (x - std::floor(x))));
    }
    case LeafShape::Heart:
      return base_shape(t, 0.58, 0.8);
    case LeafShape::Lobed:
      // The factor swings between 0.56 and 1, so the cuts between lobes never reach the midrib.
      // `phase` slides the lobes along the leaf.
      return base_shape(t, 0.82, 0.8) * (0.56 + 0.44 * fm::pow(std::abs(fm::sin(3.5 * kPi * t + 0.4 * phase)), 0.75));
    case LeafShape::Spatulate:
      return base_shape(t, 1.5, 0.75);
    case LeafShape::Strap:
      return base_shape(t, 0.86, 0.5) * (1 - 0.3 * t);
    case LeafShape::Ovate:
      break;
  }
  return base_shape(t, 0.8, 0.9);
}

}  // namespace

double leaf_profile(std::string_view kind, double t, double phase) { return shape_profile(leaf_shape(kind), t, phase); }

// Gives n + 1 points, both ends included. A negative n gives an empty line; build_leaf passes 9,
// 15 or 30.
Polyline resample_polyline(const Polyline& points, int n) {
  const MeasuredLine line(points);
  Polyline out;
  out.reserve(n >= 0 ? static_cast<std::size_t>(n) + 1 : 0);
  for (int i = 0; i <= n; ++i) out.push_back(line.point_at(static_cast<double>(i) / n).p);
  return out;
}

FlowerPart build_leaf(Rng& rng, Point base, double angle, double length, std::string_view kind, double width_ratio,
                      int variant) {
  // One draw bends the whole leaf: the curve leaves on one side of `angle` and arrives on the
  // other, with the tip shifted to match.
  const double b = rng.jit(0.5);
  const Point tip = polar(base, angle + 0.45 * b, length);
  Polyline midrib = hermite(base, direction(angle - 0.5 * b, length), tip, direction(angle + b, length), 20);
  Rng edge_rng = rng.fork("e");
  const ValueNoise noise(edge_rng, 2);
  const double phase = rng.range(0, 3);
  const double d = length * width_ratio;

  const LeafShape shape = leaf_shape(kind);
  // Small leaves take 9 intervals whatever their kind; larger toothed or lobed ones need 30 for
  // their edges to show.
  const int intervals = length < 26 ? 9 : (shape == LeafShape::Lobed || shape == LeafShape::Serrate ? 30 : 15);
  const Polyline spine = resample_polyline(midrib, intervals);
  Polyline left, right;
  left.reserve(static_cast<std::size_t>(2 * intervals));
  right.reserve(static_cast<std::size_t>(intervals + 1));
  for (int i = 0; i <= intervals; ++i) {
    const double t = static_cast<double>(i) / intervals;
    // The direction at a sample comes from its two neighbours; at the ends the index is held, so
    // the sample itself stands in for the one that does not exist.
    const Point from = spine[static_cast<std::size_t>(std::max(0, i - 1))];
    const Point to = spine[static_cast<std::size_t>(std::min(intervals, i + 1))];
    double tx = to.x - from.x;
    double ty = to.y - from.y;
    const double tl = std::sqrt(tx * tx + ty * ty);
    // Coinciding neighbours leave a zero direction, so the edge point falls on the spine instead
    // of becoming NaN.
    if (tl > 0) {
      tx /= tl;
      ty /= tl;
    }
    for (const int s : {1, -1}) {
      // The two sides differ on purpose-built terms: the phase is shifted by +1 or −1, the noise
      // is read at different places, and the second side is 8 % narrower.
      const double offset = d * shape_profile(shape, t, phase + s) * (1 + 0.05 * noise(5 * t + 3 * s)) * (s > 0 ? 1 : 0.92);
      const Point p{spine[i].x + offset * -ty * s, spine[i].y + offset * tx * s};
      (s > 0 ? left : right).push_back(p);
    }
  }
  Polyline outline = std::move(left);  // the left side, then the right one back
  // The right side's end points are left out because the width there is practically 0 and they
  // would repeat the left side's. Nine intervals give 18 points, just what was reserved.
  for (int i = intervals - 1; i >= 1; --i) outline.push_back(right[i]);

  std::vector<Polyline> veins;
  if (length >= 18) {
    const MeasuredLine along(midrib);
    // One more pair for about every 34 units of length: 102 gives 6 pairs. Leaves shorter than 18
    // have none.
    const int pairs = std::max(3, whole_count(js_round(3 + length / 34), 10000));
    veins.reserve(2 * static_cast<std::size_t>(pairs));
    for (int k = 1; k <= pairs; ++k) {
      // With four pairs the veins leave the midrib at 0.27, 0.44, 0.61 and 0.78; the second side
      // starts 0.02 later, so that pairs do not face each other exactly.
      const double v = lerp(0.1, 0.78, static_cast<double>(k) / pairs);
      for (const int s : {1, -1}) {
        const double at = s > 0 ? v : v + 0.02;
        const double len = d * shape_profile(shape, at + 0.08, phase + s) * 0.92 * (s > 0 ? 1 : 0.92);
        const PointOnLine on = along.point_at(at);
        const double a = on.angle + 0.95 * s;
        // The vein leaves at about 54 degrees and then leans forward. Its sideways reach is
        // 1.25·sin 0.95 ≈ 1.02 of `len`, roughly 0.94 of the leaf's half-width there, so it ends
        // just inside a smooth edge.
        const Point end = polar(polar(on.p, a, 1.25 * len), on.angle, 0.3 * len);
        veins.push_back(hermite(on.p, direction(a, 0.7 * len), end, direction(on.angle, 0.6 * len), 6));
      }
    }
  }

  FlowerPart part;
  part.kind = "leaf";
  part.outline = std::move(outline);
  part.axis = {base, midrib.back()};
  part.size = length;
  part.ink = "leaf";
  part.variant = variant;
  part.shade = rng.range(-0.3, 0.3);
  part.rib = std::move(midrib);
  part.veins = std::move(veins);
  return part;
}

// Picks the builder by kind and scales `size` for each, as a compound leaf needs more length than
// a single one. `compound` matters only to "serrate"; unknown kinds become a plain leaf with the
// ratio 0.28.
std::vector<FlowerPart> build_foliage(Rng& rng, Point base, double angle, double size, std::string_view kind,
                                      bool compound) {
  if (kind == "fern" || kind == "feather") return build_pinnate(rng, base, angle, 1.5 * size, kind);
  if (kind == "palmate" || kind == "ivy" || kind == "ginkgo") return {build_palmate_leaf(rng, base, angle, 0.72 * size, kind)};
  if (kind == "serrate" && compound) return build_trifoliate(rng, base, angle, 1.45 * size);
  double ratio = 0.28;  // ovate, serrate
  if (kind == "lance") ratio = 0.15;
  else if (kind == "strap") ratio = 0.1;
  else if (kind == "heart") ratio = 0.42;
  else if (kind == "lobed") ratio = 0.34;
  else if (kind == "spatulate") ratio = 0.2;
  return {build_leaf(rng, base, angle, kind == "strap" ? 1.6 * size : size, kind, ratio)};
}

FlowerPart build_palmate_leaf(Rng& rng, Point base, double angle, double length, std::string_view kind) {
  const bool ginkgo = kind == "ginkgo";
  const bool ivy = kind == "ivy";
  const int lobes = ginkgo ? 1 : 5;
  // Half the angle the blade spans, since g runs from −1 to 1: 1.05 is about 60 degrees to each
  // side, 1.75 about 100.
  const double sigma = ginkgo ? 1.05 : (ivy ? 1.6 : 1.75);
  const int samples = ginkgo ? 28 : 12 * lobes;
  Rng edge_rng = rng.fork("r");
  const ValueNoise noise(edge_rng, 2);
  const Point C = polar(base, angle, 0.1 * length);
  const double depth = ivy ? 0.32 : 0.62;
  const double sharp = ivy ? 1.4 : 2.1;
  Polyline outline{C};
  for (int i = 0; i <= samples; ++i) {
    const double g = 2.0 * i / samples - 1;
    double r;
    if (ginkgo) {
      // The exponential cuts the cleft in the middle of the fan: before noise the radius at g = 0
      // is 0.82 · 0.74 ≈ 0.61 of the length.
      r = (0.82 + 0.12 * fm::pow(std::abs(g), 0.4)) * (1 - 0.26 * fm::exp(-((g / 0.08) * (g / 0.08)))) *
          (1 - 0.34 * g * g) * (1 + 0.03 * noise(9 * g));
    } else {
      // With five lobes the cosine peaks at g = 0, ±0.4 and ±0.8 and vanishes halfway between,
      // where the radius falls to 1 − depth of the envelope: 0.68 for ivy, 0.38 otherwise.
      r = (1 - 0.34 * g * g) * (1 - depth + depth * fm::pow(std::abs(fm::cos(g * lobes / 2 * kPi)), sharp)) *
          (1 + 0.04 * noise(8 * g));
    }
    outline.push_back(polar(C, angle + g * sigma, length * r));
  }
  const int vein_count = ginkgo ? 13 : lobes;
  std::vector<Polyline> veins;
  for (int j = 0; j < vein_count; ++j) {
    const double g = vein_count == 1 ? 0.0 : 2.0 * j / (vein_count - 1) - 1;
    // The factor 4/5 puts the five veins at g = 0, ±0.4 and ±0.8, right on the lobes' peaks.
    // Changing the lobe count or the cosine above must keep the two in step.
    const double spread = ginkgo ? 0.96 : static_cast<double>(lobes - 1) / lobes;
    veins.push_back({C, polar(C, angle + g * sigma * spread, length * (ginkgo ? 0.72 : 0.8) * (1 - 0.34 * g * g))});
  }
  FlowerPart part;
  part.kind = "leaf";
  part.outline = std::move(outline);
  part.axis = {base, polar(base, angle, length)};
  part.size = length;
  part.ink = "leaf";
  part.variant = 0;
  part.shade = rng.range(-0.3, 0.3);
  part.rib = Polyline{base, polar(base, angle, 0.8 * length)};
  part.veins = std::move(veins);
  return part;
}

// Lays a curved rachis, then hangs leaflets on it from base to tip. The rachis comes first in the
// list, and any kind other than "feather" is treated as a fern.
std::vector<FlowerPart> build_pinnate(Rng& rng, Point base, double angle, double length, std::string_view kind) {
  const bool fern = kind != "feather";
  const double b = rng.jit(0.55);
  const Polyline rachis =
      hermite(base, direction(angle - 0.5 * b, length), polar(base, angle + 0.4 * b, length), direction(angle + b, length), 22);
  std::vector<FlowerPart> out{rachis_part(rachis, std::max(0.5, 0.012 * length))};
  // A fern grows from 9 pairs to 15 at a length of 140 and no further; a length of 70 gives 12.
  const int pairs = fern ? whole_count(js_round(lerp(9, 15, clamp(length / 140, 0, 1)))) : 7;
  const MeasuredLine along(rachis);
  for (int c = 1; c <= pairs; ++c) {
    const double h = lerp(0.14, 0.97, static_cast<double>(c) / pairs);
    for (const int s : {1, -1}) {
      if (s < 0 && c == pairs) break;  // the last pair keeps one leaflet, which ends the leaf
      const double at = s > 0 ? h : std::min(1.0, h + 0.012);
      // Leaflets are longest a little below the middle of the rachis, near 0.46, and shrink to the
      // constant 3 % of the length at its tip.
      const double leaflet = length * (fern ? 0.34 : 0.3) * fm::pow(fm::sin(kPi * clamp(0.92 * at + 0.08, 0, 1)), 0.8) +
                             0.03 * length;
      const PointOnLine on = along.point_at(at);
      Rng leaf_rng = rng.fork(side_label(c, s));
      out.push_back(build_leaf(leaf_rng, on.p, on.angle + s * (fern ? 1 : 0.72), leaflet, fern ? "lobed" : "strap",
                               fern ? 0.27 : 0.08));
    }
  }
  return out;
}

// Gives six parts in a fixed order: the stalk, two pairs of leaflets at 0.34 and 0.64 of it, and a
// slightly longer leaflet that carries on from its end.
std::vector<FlowerPart> build_trifoliate(Rng& rng, Point base, double angle, double length) {
  const double b = rng.jit(0.4);
  const Polyline stalk =
      hermite(base, direction(angle, length), polar(base, angle + 0.4 * b, 0.72 * length), direction(angle + b, length), 14);
  std::vector<FlowerPart> out{rachis_part(stalk, std::max(0.5, 0.012 * length))};
  const double at[2] = {0.34, 0.64};
  for (int pair = 0; pair < 2; ++pair) {
    const PointOnLine on = point_at(stalk, at[pair]);
    for (const int s : {1, -1}) {
      Rng leaf_rng = rng.fork(side_label(pair, s));
      out.push_back(build_leaf(leaf_rng, on.p, on.angle + 0.95 * s, 0.42 * length, "serrate", 0.32));
    }
  }
  const PointOnLine end = point_at(stalk, 1);
  Rng end_rng = rng.fork("end");
  out.push_back(build_leaf(end_rng, stalk.back(), end.angle, 0.48 * length, "serrate", 0.32));
  return out;
}

std::vector<FlowerPart> build_bud(Rng& rng, Point base, double angle, double size, int variant) {
  Rng bud_rng = rng.fork("a");
  const double lean = rng.jit(0.06);
  FlowerPart bud = build_leaf(bud_rng, base, angle + lean, size, "ovate", 0.3, variant);
  bud.kind = "bud";
  bud.ink = "bloom";
  // build_leaf always sets `veins`, though the list may be empty for a short bud, so the
  // dereference holds and the resize only ever shortens.
  if (bud.veins->size() > 3) bud.veins->resize(3);
  bud.eye = base;
  Rng s_rng = rng.fork("s");
  FlowerPart first = build_leaf(s_rng, base, angle + 0.4, 0.6 * size, "lance", 0.2);
  first.kind = "sepal";
  Rng t_rng = rng.fork("t");
  FlowerPart second = build_leaf(t_rng, base, angle - 0.4, 0.6 * size, "lance", 0.2);
  second.kind = "sepal";
  return {std::move(bud), std::move(first), std::move(second)};
}

FlowerPart build_tendril(Rng& rng, Point base, double angle, double size) {
  const bool clockwise = rng.chance(0.5);
  const double s = clockwise ? 1 : -1;
  const double turns = rng.range(1.3, 2.3);
  const double total = kTau * turns;
  const double step = 3.2 * size / 42;
  Polyline rib;
  Point p = base;
  for (int i = 0; i <= 42; ++i) {
    const double g = i / 42.0;
    rib.push_back(p);
    // The heading turns faster and the steps get shorter along the way, which winds the line into
    // a curl. At 1.3 turns the last step is about 0.17 of the first, at 2.3 about 0.04.
    p = polar(p, angle + s * total * fm::pow(g, 1.8), step * fm::exp(-0.22 * total * g));
  }
  const double u = std::max(0.35, 0.03 * size);
  FlowerPart part;
  part.kind = "tendril";
  part.outline = ribbon(rib, [&](double t) { return lerp(u, 0.3 * u, t); });
  part.axis = {base, rib.back()};
  part.size = size;
  part.ink = "stem";
  part.rib = rib;
  part.open = true;
  // The same two values the ribbon above tapers between; keep them equal so that `widths`
  // describes the drawn outline.
  part.widths = std::array<double, 2>{u, 0.3 * u};
  return part;
}

FlowerPart build_berry(Point centre, double radius, int variant) {
  FlowerPart part;
  part.kind = "berry";
  part.outline = ellipse_points(centre, radius, 10);
  // Here the axis holds opposite corners of the square around the berry, not a line from base to
  // tip.
  part.axis = {Point{centre.x - radius, centre.y - radius}, Point{centre.x + radius, centre.y + radius}};
  part.size = 2 * radius;
  part.ink = "bloom";
  part.variant = variant;
  part.shade = 0.1;
  part.eye = centre;
  return part;
}

// Common base of the stalks: a ribbon along the spine whose width runs evenly from w0 to w1. `rib`
// and `widths` keep what the outline was made from. An empty spine gets a default axis, since
// front() and back() need at least one point.
FlowerPart stem_part(const Polyline& spine, double w0, double w1) {
  FlowerPart part;
  part.kind = "stem";
  part.outline = ribbon(spine, [&](double t) { return lerp(w0, w1, t); });
  part.axis = {spine.empty() ? Point{} : spine.front(), spine.empty() ? Point{} : spine.back()};
  part.size = 2 * w0;
  part.ink = "stem";
  part.rib = spine;
  part.widths = std::array<double, 2>{w0, w1};
  return part;
}

FlowerPart rachis_part(const Polyline& spine, double w) { return stem_part(spine, w, 0.35 * w); }
FlowerPart spray_stem_part(const Polyline& spine, double w) { return stem_part(spine, w, 0.4 * w); }

}  // namespace quillora::flora
