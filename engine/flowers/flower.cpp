/*
 * Turns a flower species into a depth-ordered list of outlines. The head builder walks the whorls,
 * shapes one petal after another, adds the heart's parts, sorts them all by depth and puts the
 * calyx in front of the list so that it is painted underneath. Petals and heart pieces are
 * computed in flower space and pass through one shared projector, so they agree on tilt and
 * facing. Randomness comes from one generator that is forked per whorl, petal, edge and heart;
 * draws go into named locals because their order is part of the result. Sampled widths and rib
 * angles are remembered between petals.
 */
#include "flowers/flower.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "flowers/counts.hpp"
#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"
#include "flowers/memo.hpp"
#include "flowers/noise.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

constexpr double kDeg = kPi / 180;
constexpr int kRibSteps = 18;

// `k` places the widest point, where t^k = 0.5: for the spoon's 0.5 that is t = 0.25. `e` blunts
// or sharpens the curve, and `claw` is the fraction of the length over which the base is narrowed,
// which pushes the widest point outwards again.
struct ProfileShape {
  std::string_view id;
  double k, e, claw;
};
constexpr ProfileShape kProfiles[] = {
    {"obovate", 0.72, 0.6, 0.46}, {"lance", 1.15, 1.3, 0.1},  {"round", 0.95, 0.5, 0.2},
    {"fan", 0.56, 0.42, 0.5},     {"strap", 0.9, 0.28, 0.08}, {"spoon", 0.5, 0.55, 0.62},
    {"heart", 0.62, 0.4, 0.4},    {"tepal", 1, 0.85, 0.14},
};

// Not a row of kProfiles: it must be tested before the table is indexed, as shape_half_width does.
constexpr int kWedge = -1;

/// The profile's row in kProfiles, or kWedge.
int profile_shape(std::string_view profile) {
  if (profile == "wedge") return kWedge;
  int shape = 2;  // an unknown profile draws round petals
  for (int i = 0; i < static_cast<int>(std::size(kProfiles)); ++i)
    if (kProfiles[i].id == profile) shape = i;
  return shape;
}

double shape_half_width(int shape, double t) {
  // Written as a negation so that NaN also gives 0. The zero at both ends makes the two edges of a
  // petal meet.
  if (!(t > 0) || t >= 1) return 0;
  if (shape == kWedge) {
    // The wedge widens from 0.06 at the base to 1 at t = 0.74, then closes along a quarter
    // ellipse: at t = 0.87, s is 0.5 and the width 0.866.
    if (t <= 0.74) return 0.06 + 0.94 * fm::pow(fm::sin(kPi / 2 * t / 0.74), 1.3);
    const double s = (t - 0.74) / 0.26;
    return std::sqrt(std::max(0.0, 1 - s * s));
  }
  const ProfileShape& p = kProfiles[shape];
  return fm::pow(fm::sin(kPi * fm::pow(t, p.k)), p.e) * fm::pow(smoothstep(0, p.claw, t), 0.7);
}

/// The outline samples every petal of a shape takes: remembered.
double sampled_half_width(int shape, double t) {
  // One memo per thread needs no lock. The shape is part of the key, stored as a double beside t.
  // Veins call shape_half_width directly because their fractions hang on a random reach and would
  // seldom repeat.
  thread_local NumberMemo<double, 2> memo;
  return memo.get({t, static_cast<double>(shape)}, [&] { return shape_half_width(shape, t); });
}

/// What an outline of n intervals needs at sample i, alike for every petal.
struct PetalSample {
  double t;
  /// t^1.5, the ruffle's growth towards the tip.
  double ruffle;
  /// exp(−((1 − t)/0.09)²), the notch's falloff from the tip.
  double notch;
};

template <int N>
const std::array<PetalSample, N + 1>& petal_samples() {
  // Built once, on first use, and shared by all threads afterwards. There are N + 1 rows because
  // both the base and the tip are sampled.
  static const std::array<PetalSample, N + 1> rows = [] {
    std::array<PetalSample, N + 1> out;
    for (int i = 0; i <= N; ++i) {
      const double t = static_cast<double>(i) / N;
      // The falloff is 1 at the tip and already down to 0.37 at t = 0.91.
      const double u = (1 - t) / 0.09;
      out[static_cast<std::size_t>(i)] = {t, fm::pow(t, 1.5), fm::exp(-(u * u))};
    }
    return out;
  }();
  return rows;
}

/// The rib's turn per step, (f − 0.5)/steps raised to 1.3, for f = 1..steps.
const std::array<double, kRibSteps + 1>& rib_curve() {
  // The angle is taken at the middle of each step, so the curve runs from about 0.009 to 0.964 and
  // the rib stops just short of its full opening. Entry 0 stays 0 and is not read.
  static const std::array<double, kRibSteps + 1> curve = [] {
    std::array<double, kRibSteps + 1> out{};
    for (int f = 1; f <= kRibSteps; ++f) out[static_cast<std::size_t>(f)] = fm::pow((f - 0.5) / kRibSteps, 1.3);
    return out;
  }();
  return curve;
}

/// The sine and cosine of the rib's angle at each step, for a whorl's
/// opening: alike for every petal of the whorl, so remembered.
struct RibTurns {
  std::array<double, kRibSteps + 1> sin;
  std::array<double, kRibSteps + 1> cos;
};

// Openings are in degrees from the flower's axis: at 0 the rib climbs straight up, at 90 it lies
// flat. The sine feeds the radial distance and the cosine the height.
const RibTurns& rib_turns(double open_from, double open_to) {
  thread_local NumberMemo<RibTurns, 2, 64> memo;
  return memo.get({open_from, open_to}, [&] {
    RibTurns out{};
    const auto& curve = rib_curve();
    for (int f = 1; f <= kRibSteps; ++f) {
      const double a = lerp(open_from, open_to, curve[static_cast<std::size_t>(f)]) * kDeg;
      out.sin[static_cast<std::size_t>(f)] = fm::sin(a);
      out.cos[static_cast<std::size_t>(f)] = fm::cos(a);
    }
    return out;
  });
}

}  // namespace

double petal_half_width(std::string_view profile, double t) { return shape_half_width(profile_shape(profile), t); }

// The quarter turn makes the flower's x axis run across `facing`, and its z axis lean towards
// `facing` once the head is tilted. The four sines and cosines are kept because each projected
// point needs them.
TiltProjector::TiltProjector(Point centre, double tilt, double facing)
    : centre_(centre),
      c_(fm::cos(tilt)),
      s_(fm::sin(tilt)),
      a_(fm::cos(facing + kPi / 2)),
      r_(fm::sin(facing + kPi / 2)) {}

Projected TiltProjector::operator()(double x, double y, double z) const {
  // A rotation about the x axis, so x never changes the depth. Without tilt the depth is z alone;
  // at a quarter turn it is y alone.
  const double y2 = y * c_ - z * s_;
  const double depth = y * s_ + z * c_;
  return {{centre_.x + x * a_ + y2 * -r_, centre_.y + x * r_ + y2 * a_}, depth};
}

// Bends a midrib, wraps a surface around it, and samples that surface for edges, veins and axis.
// `angle` and `tilt` are radians, `base_offset` is a fraction of the radius and `lift` a length.
// `tilt` serves only the test for a petal seen from behind, since `project` already holds the
// projection.
DepthPart build_petal(const Whorl& whorl, Rng& rng, double radius, double angle, const TiltProjector& project,
                      double lift, int variant, double base_offset, Point eye, double tilt) {
  const double j = whorl.jitter;
  // The range is lopsided so that petals fall short more than they overshoot: a jitter of 0.15
  // gives 0.85 to 1.06 of the nominal length.
  const double length_draw = rng.range(1 - j, 1 + 0.4 * j);
  const double L = radius * whorl.length * length_draw;
  const double width_draw = rng.range(1 - 0.7 * j, 1 + 0.7 * j);
  const double W = radius * whorl.width * width_draw;

  // The midrib in the plane of the axis: radial distance and height per step.
  double rad[kRibSteps + 1];
  double hgt[kRibSteps + 1];
  rad[0] = base_offset * radius;
  hgt[0] = lift;
  const RibTurns& turns = rib_turns(whorl.open[0], whorl.open[1]);
  for (int f = 1; f <= kRibSteps; ++f) {
    // Each step has the length L/18 whatever its angle, so closing a flower shortens the petal's
    // reach but not the petal.
    rad[f] = rad[f - 1] + L / kRibSteps * turns.sin[static_cast<std::size_t>(f)];
    hgt[f] = hgt[f - 1] + L / kRibSteps * turns.cos[static_cast<std::size_t>(f)];
  }

  // Each edge gets its own noise, so the two sides ruffle independently.
  Rng left_rng = rng.fork("l");
  const ValueNoise left_noise(left_rng, 3);
  Rng right_rng = rng.fork("r");
  const ValueNoise right_noise(right_rng, 3);
  const double bend_draw = rng.jit(0.08);
  const double bend = bend_draw * L;
  const double R = whorl.ruffle;
  const double P = whorl.wrap;
  const double C = whorl.cup;
  const double cos_angle = fm::cos(angle);
  const double sin_angle = fm::sin(angle);

  // Maps a fraction f along the rib and a signed offset o across it to the drawing. Notch and
  // teeth can push f outside 0..1; the rib position is then held at its end, while the cup and
  // bend terms use f as given.
  const auto surface = [&](double f, double o) -> Projected {
    const double at = clamp(f, 0, 1) * kRibSteps;
    // The index stops at 17 so that i + 1 stays inside the arrays: f = 1 gives at = 18, i = 17 and
    // frac = 1, which is the last rib point.
    const int i = at >= kRibSteps - 1 ? kRibSteps - 1 : (at > 0 ? static_cast<int>(at) : 0);
    const double frac = at - i;
    const double q = lerp(rad[i], rad[i + 1], frac);
    double h = lerp(hgt[i], hgt[i + 1], frac);
    // The cup raises the edges with the square of the offset and sinks the rib towards the tip; at
    // o = W and f = 1 the net lift is 0.7·C·W. The floor under W avoids dividing by zero.
    h += C * o * o / std::max(W, 1e-6) - C * W * 0.3 * f;
    const double o2 = o + bend * f * f;
    double x, y;
    if (P > 0 && q > 1e-6) {
      // Wrap turns the sideways offset into an arc around the flower's axis, wholly at P = 1 and
      // blended with the flat offset below that. Near the base q is tiny, so the divisor has a
      // floor of 0.06·L and the angle is held to ±2.6 radians; otherwise the edge would wind round
      // the axis.
      const double phi = clamp(P * o2 / std::max(q, 0.06 * L), -2.6, 2.6);
      x = q * fm::cos(angle + phi) - (1 - P) * o2 * sin_angle;
      y = q * fm::sin(angle + phi) + (1 - P) * o2 * cos_angle;
    } else {
      x = q * cos_angle - o2 * sin_angle;
      y = q * sin_angle + o2 * cos_angle;
    }
    return project(x, y, h);
  };

  // Only these two interval counts have sample tables; a new count needs its own petal_samples
  // instance in the choice below.
  const int N = L > 28 ? 15 : 9;
  const PetalSample* samples = N == 15 ? petal_samples<15>().data() : petal_samples<9>().data();
  const int shape = profile_shape(whorl.profile);
  Polyline left, right;
  left.reserve(static_cast<std::size_t>(2 * N + 1));
  right.reserve(static_cast<std::size_t>(N + 1));
  double depth_sum = 0;
  for (int i = 0; i <= N; ++i) {
    const PetalSample& sample = samples[i];
    const double t = sample.t;
    const double U = W * sampled_half_width(shape, t);
    const double A = R * sample.ruffle;
    // The ruffle scales the half-width instead of adding to it, so both edges still meet where the
    // width is 0.
    const double left_half = U * (1 + 1.6 * A * left_noise(7 * t));
    const double right_half = U * (1 + 1.6 * A * right_noise(7 * t + 9));
    double fraction = t;
    // The tip sample loses the whole notch, the one before it about 0.58 of it with 15 intervals,
    // and samples near the base practically nothing.
    if (whorl.notch != 0) fraction -= whorl.notch * sample.notch;
    // Teeth fade in beyond 62 % of the length. Their wave runs over the share of the width still
    // left, and both edges take the same fraction, so they match from side to side.
    if (whorl.teeth)
      fraction += smoothstep(0.62, 1, t) * (*whorl.teeth)[0] * fm::cos(U / std::max(W, 1e-6) * kPi * (*whorl.teeth)[1]);
    const Projected l = surface(fraction, -left_half);
    const Projected r = surface(fraction, right_half);
    left.push_back(l.p);
    right.push_back(r.p);
    depth_sum += l.depth + r.depth;
  }
  Polyline outline = std::move(left);  // the left side, then the right one back
  // The right edge's first and last points are skipped because they coincide with the left edge's.
  // Nine intervals give 10 + 8 = 18 points.
  for (int i = N - 1; i >= 1; --i) outline.push_back(right[i]);

  const int rays = whole_count(whorl.rays);
  // Detail follows size: no veins below a length of 12, at most two below 30, and the whorl's full
  // number from there on.
  const int vein_count = L < 12 ? 0 : (L < 30 ? std::min(2, rays) : rays);
  std::vector<Polyline> veins;
  veins.reserve(static_cast<std::size_t>(std::max(vein_count, 0)));
  for (int v = 0; v < vein_count; ++v) {
    // Spreads the veins from −1 to 1 across the petal, three of them at −1, 0 and 1. A single vein
    // takes the middle, which also avoids a division by zero.
    const double o = vein_count == 1 ? 0.0 : 2.0 * v / (vein_count - 1) - 1;
    const double reach_draw = rng.range(0.55, 0.92);
    const double reach = reach_draw * (1 - 0.25 * std::abs(o));
    Polyline vein;
    vein.reserve(6);
    for (int k = 0; k <= 5; ++k) {
      // A vein starts at 0.04 and ends at 0.96 at most; the outermost ones are a quarter shorter
      // and follow 78 % of the plain half-width.
      const double Q = 0.04 + reach * k / 5;
      vein.push_back(surface(Q, 0.78 * o * W * shape_half_width(shape, std::min(Q, 0.98))).p);
    }
    veins.push_back(std::move(vein));
  }

  double shade = whorl.shade;
  // The test is made only beyond about 29 degrees of tilt. It takes two points on the midrib and
  // one beside it, and reads the sense of their turn after projection.
  if (std::abs(tilt) > 0.5) {
    const Point a = surface(0.3, 0).p;
    const Point b = surface(0.7, 0).p;
    const Point c = surface(0.5, 0.5 * W).p;
    // A petal's face keeps its turning sense on the drawing (y down) and its
    // back reverses it: a negative cross product is a petal seen from behind.
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (cross < 0) shade -= 0.5;  // drawn lighter
  }

  FlowerPart part;
  part.kind = "petal";
  part.outline = std::move(outline);
  part.axis = {surface(0, 0).p, surface(1, 0).p};
  part.size = L;
  part.ink = whorl.ink;
  part.variant = variant;
  part.shade = shade;
  part.veins = std::move(veins);
  part.eye = eye;
  // One depth stands for the whole petal: the mean over both edges, with two samples for each of
  // the N + 1 steps.
  return {std::move(part), depth_sum / (2 * (N + 1))};
}

// Gives the parts of one heart type; an unknown type gives none and draws no random numbers. The
// constants added to the depths order the pieces of a heart among themselves and against the
// petals when build_flower sorts.
std::vector<DepthPart> build_heart(const Heart& heart, Rng& rng, double radius, const TiltProjector& project,
                                   int variant) {
  std::vector<DepthPart> out;
  const auto base_part = [&](const char* kind, const char* ink) {
    FlowerPart p;
    p.kind = kind;
    p.ink = ink;
    p.variant = variant;
    p.shade = 0;
    return p;
  };
  if (heart.type == "stamens") {
    const int count = whole_count(heart.count);
    const double start = rng.range(0, kTau);
    const double half_width = std::max(0.25, 0.006 * radius);
    const double m = std::max(0.5, 0.022 * radius);
    for (int i = 0; i < count; ++i) {
      const double spread_angle = rng.jit(0.35);
      const double theta = start + (i + spread_angle) / count * kTau;
      const double length_draw = rng.range(0.72, 1.1);
      const double len = radius * heart.length * length_draw;
      // `u` trades reach for height: at 0.5 a stamen ends half its length from the axis and about
      // 0.74 of its length up.
      const double u = rng.range(0.45, 0.95);
      Polyline points;
      double last_depth = 0;
      for (int k = 0; k <= 6; ++k) {
        const double s = k / 6.0;
        const Projected pr = project(fm::cos(theta) * len * u * s, fm::sin(theta) * len * u * s,
                                     len * (1 - 0.5 * u) * fm::sin(1.4 * s));
        points.push_back(pr.p);
        last_depth = pr.depth;
      }
      FlowerPart filament = base_part("filament", "heart");
      filament.outline = ribbon(points, [&](double) { return half_width; });
      filament.axis = {points.front(), points.back()};
      filament.size = len;
      filament.rib = points;
      filament.open = true;
      out.push_back({std::move(filament), last_depth + 0.5});
      FlowerPart anther = base_part("anther", "gold");
      anther.outline = ellipse_points(points.back(), 1.25 * m, 8, 0.8 * m, theta);
      anther.axis = {points[5], points.back()};
      anther.size = m;
      // Slightly more than the filament's 0.5, so each anther is painted over its own filament.
      out.push_back({std::move(anther), last_depth + 0.6});
    }
  } else if (heart.type == "disc") {
    const double rho = radius * heart.radius;
    const double H = heart.dome * rho;
    const Point centre = project(0, 0, 0).p;
    FlowerPart disc = base_part("disc", "heart");
    for (const Point& q : ellipse_points({0, 0}, rho, 22)) disc.outline.push_back(project(q.x, q.y, 0).p);
    disc.axis = {centre, project(rho, 0, 0).p};
    disc.size = rho;
    disc.eye = centre;
    out.push_back({std::move(disc), H});
    const int count = whole_count(heart.count);
    // Without florets there is no front element to take as the outline, so the part is left out.
    if (count > 0) {
      std::vector<Polyline> florets;
      for (int k = 1; k <= count; ++k) {
        // The square root spreads the florets evenly over the area, and count + 1 keeps the last
        // one inside the rim: number 99 of 99 sits at 0.995 of the radius.
        const double g = rho * std::sqrt(static_cast<double>(k) / (count + 1));
        const double rel = rho > 0 ? g / rho : 0;  // a zero-sized disc keeps its florets at the centre
        const Projected at = project(g * fm::cos(k * kGoldenAngle), g * fm::sin(k * kGoldenAngle), H * (1 - rel * rel));
        florets.push_back(ellipse_points(at.p, std::max(0.35, 0.075 * rho * (0.6 + 0.5 * rel)), 5));
      }
      FlowerPart cluster = base_part("floret", "gold");
      // The outline holds just the first floret; `cluster` carries the full set.
      cluster.outline = florets.front();
      cluster.cluster = std::move(florets);
      cluster.axis = {centre, centre};
      cluster.size = 1;
      out.push_back({std::move(cluster), H + 0.1});
    }
  } else if (heart.type == "column") {
    const double lean = rng.range(0, kTau);
    Polyline spine;
    for (int k = 0; k <= 8; ++k) {
      const double s = k / 8.0;
      const double sideways = radius * heart.length * 0.35 * s * s;
      spine.push_back(project(fm::cos(lean) * sideways, fm::sin(lean) * sideways, radius * heart.length * s).p);
    }
    FlowerPart column = base_part("filament", "heart");
    column.outline = ribbon(spine, [&](double t) { return radius * lerp(0.03, 0.016, t); });
    column.axis = {spine.front(), spine.back()};
    column.size = radius * heart.length;
    column.rib = spine;
    column.open = true;
    out.push_back({std::move(column), radius});
    const double anther_radius = std::max(0.5, 0.018 * radius);
    for (int i = 0; i < 16; ++i) {
      const double f = rng.range(0.55, 1);
      // f lies between 0.55 and 1, so the index runs from 4 to 8 and stays within the nine spine
      // points: anthers sit on the upper half of the column.
      const Point P = spine[static_cast<std::size_t>(js_round(8 * f))];
      const double delta = rng.range(0, kTau);
      FlowerPart anther = base_part("anther", "gold");
      anther.outline = ellipse_points(polar(P, delta, 0.05 * radius), anther_radius, 6);
      anther.axis = {P, P};
      anther.size = anther_radius;
      out.push_back({std::move(anther), radius + 1});
    }
  }
  return out;
}

Flower build_flower(const FlowerSpecies& species, Rng& rng, Point centre, double radius, double facing, double tilt,
                    int variant, double detail) {
  const double tilt_rad = tilt * kDeg;
  const TiltProjector project(centre, tilt_rad, facing);
  const Point eye = project(0, 0, 0).p;
  // A small bias that stacks later whorls on earlier ones: 3 % of the radius each when face on,
  // nothing at 90 degrees, and negative beyond that, so the stacking reverses for a head seen from
  // behind.
  const double depth_step = radius * 0.03 * fm::cos(tilt_rad);

  std::vector<DepthPart> shapes;
  std::size_t expected = 17;  // the heart's parts: at most a column and 16 anthers, or a disc and its florets
  for (const Whorl& whorl : species.whorls) expected += static_cast<std::size_t>(std::max(0, whole_count(whorl.count)));
  if (species.heart.type == "stamens") expected += 2 * static_cast<std::size_t>(std::max(0, whole_count(species.heart.count)));
  shapes.reserve(expected);
  for (std::size_t m = 0; m < species.whorls.size(); ++m) {
    const Whorl& whorl = species.whorls[m];
    const double start_draw = rng.range(0, kTau);
    const double start = start_draw + whorl.turn * kTau / whorl.count;
    // Whorl and petal each get a fork of their own, so what one petal draws does not shift its
    // neighbours.
    Rng g = rng.fork("w" + std::to_string(m));
    const int count = whole_count(whorl.count);
    // 13 petals become 8 and 30 become 18, while 12 stay 12. A ring then spaces the remaining
    // petals over the full circle, since the angle below divides by n.
    const int n = detail >= 0.5 || count <= 12 ? count : whole_count(std::ceil(count * 0.6));
    for (int k = 0; k < n; ++k) {
      double angle;
      if (whorl.spiral) {
        angle = start + k * kGoldenAngle;
      } else {
        const double spacing_draw = g.jit(0.5 * whorl.jitter * kTau / n);
        angle = start + kTau * k / n + spacing_draw;
      }
      // Runs from 0 at the first petal to `taper` at the last; the floor of 1 covers a lone petal.
      // With a taper of 0.8 the last petal keeps 0.376 of its length and 0.424 of its width, and
      // is more closed and darker.
      const double z = whorl.spiral && whorl.taper ? static_cast<double>(k) / std::max(1, n - 1) * *whorl.taper : 0.0;
      Whorl shaped = whorl;
      if (z > 0) {
        shaped.length = whorl.length * (1 - 0.78 * z);
        shaped.width = whorl.width * (1 - 0.72 * z);
        shaped.open = {whorl.open[0] * (1 - 0.8 * z), whorl.open[1] * (1 - 0.86 * z)};
        shaped.shade = whorl.shade + 0.5 * z;
      }
      Rng petal_rng = g.fork(static_cast<double>(k));
      DepthPart petal = build_petal(shaped, petal_rng, radius, angle, project, 0, variant, 0.02, eye, tilt_rad);
      // In a spiral the fraction k/n lifts each petal over the one before, yet stays below 1 and
      // so below the next whorl's bias.
      petal.depth += (static_cast<double>(m) + (whorl.spiral ? static_cast<double>(k) / n : 0.0)) * depth_step;
      shapes.push_back(std::move(petal));
    }
  }
  Rng heart_rng = rng.fork("heart");
  for (DepthPart& h : build_heart(species.heart, heart_rng, radius, project, variant)) shapes.push_back(std::move(h));
  // The sort must be stable: parts of equal depth keep the order they were built in, so the result
  // does not depend on the sort's implementation.
  std::stable_sort(shapes.begin(), shapes.end(),
                   [](const DepthPart& a, const DepthPart& b) { return a.depth < b.depth; });

  const double tube = species.calyx ? species.calyx->tube : 0.28;
  Flower out;
  // The same limit of 25 degrees as in flower_anchor. The tube's line begins at the very point
  // that function returns, so the two must change together or the stem will not meet the tube.
  if (species.calyx && tilt > 25) {
    Polyline tube_line;
    for (int k = 0; k <= 6; ++k) tube_line.push_back(project(0, 0, -radius * tube * (1 - k / 6.0)).p);
    FlowerPart tube_part;
    tube_part.kind = "sepal";
    tube_part.ink = "leaf";
    tube_part.size = 0.3 * radius;
    tube_part.shade = 0;
    tube_part.variant = variant;
    tube_part.outline = ribbon(tube_line, [&](double t) { return radius * lerp(0.035, 0.11, fm::pow(t, 1.5)); });
    tube_part.axis = {tube_line.front(), tube_line.back()};
    out.parts.push_back(std::move(tube_part));
    Whorl sepal;
    sepal.profile = "lance";
    sepal.length = species.calyx->length;
    sepal.width = 0.09;
    sepal.open = {55, 80};
    sepal.ruffle = 0.02;
    sepal.rays = 1;
    sepal.ink = "leaf";
    sepal.jitter = 0.15;
    Rng s = rng.fork("sepal");
    const int sepals = whole_count(species.calyx->sepals);
    for (int i = 0; i < sepals; ++i) {
      const double angle = s.range(0, kTau);
      Rng sepal_rng = s.fork(static_cast<double>(i));
      // Sepals are narrow petals that start slightly behind the head. Their depth is dropped: they
      // go straight into the list, ahead of the sorted parts.
      DepthPart p = build_petal(sepal, sepal_rng, radius, angle, project, -0.03 * radius, variant, 0.03, eye, tilt_rad);
      p.part.kind = "sepal";
      out.parts.push_back(std::move(p.part));
    }
  }
  out.parts.reserve(out.parts.size() + shapes.size());
  for (DepthPart& s : shapes) out.parts.push_back(std::move(s.part));
  out.anchor = flower_anchor(species, centre, radius, facing, tilt);
  return out;
}

Point flower_anchor(const FlowerSpecies& species, Point centre, double radius, double facing, double tilt) {
  const TiltProjector project(centre, tilt * kDeg, facing);
  // A tilt that is NaN also ends up here. Beyond the limit, a species without a calyx still gets a
  // stem joint 0.28 of the radius behind the centre.
  if (!(tilt > 25)) return project(0, 0, 0).p;  // a face-on head's stem joins at its centre
  const double tube = species.calyx ? species.calyx->tube : 0.28;
  return project(0, 0, -radius * tube).p;
}

}  // namespace quillora::flora
