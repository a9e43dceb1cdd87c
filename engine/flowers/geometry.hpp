#pragma once
// The small geometry toolkit the plant builders share: points, polylines,
// curves, ribbons and outlines. Coordinates are drawing units, y grows
// downwards; angles are radians from +x towards +y (upwards is −π/2).

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "flowers/fm.hpp"

namespace quillora::flora {

class Rng;

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTau = 2 * std::numbers::pi;
/// π·(3 − √5), about 137.5°.
inline constexpr double kGoldenAngle = std::numbers::pi * (3 - 2.2360679774997896964);

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
using Polyline = std::vector<Point>;
/// [minX, minY, maxX, maxY].
using Bounds = std::array<double, 4>;

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
/// min(hi, max(lo, v)) with JavaScript's NaN rules; hi wins when lo > hi.
double clamp(double v, double lo, double hi);
double smoothstep(double e0, double e1, double x);
/// b − a reduced into [−π, π].
double angle_diff(double a, double b);

/// √(dx² + dy²), never hypot (both builds must agree).
inline double dist(Point p, Point q) {
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  return std::sqrt(dx * dx + dy * dy);
}
inline double angle_to(Point p, Point q) { return fm::atan2(q.y - p.y, q.x - p.x); }
inline Point polar(Point p, double angle, double r) { return {p.x + r * fm::cos(angle), p.y + r * fm::sin(angle)}; }
inline Point mix_point(Point p, Point q, double t = 0.5) { return {lerp(p.x, q.x, t), lerp(p.y, q.y, t)}; }

/// Each point scaled by (sx, sy), rotated, then moved by (cx, cy).
Polyline place_points(const Polyline& points, double cx, double cy, double rotation = 0, double sx = 1,
                      std::optional<double> sy = std::nullopt);

double polyline_length(const Polyline& points);
struct PointOnLine {
  Point p;
  double angle = 0;
};
/// The point at fraction clamp(t, 0, 1) of the length and its segment's direction.
PointOnLine point_at(const Polyline& points, double t);
/// A polyline with its segment lengths measured once, for many `point_at`
/// questions along it; the line must outlive it.
class MeasuredLine {
 public:
  explicit MeasuredLine(const Polyline& points);
  /// What point_at(points, t) gives.
  PointOnLine point_at(double t) const;

 private:
  const Polyline& points_;
  /// Segment i runs from point i to point i + 1.
  std::vector<double> lengths_;
  /// The length walked before each segment, in the order point_at adds it up.
  std::vector<double> before_;
  double total_ = 0;
};
/// The polyline cut at fraction t of its length (a copy for t ≥ 1).
Polyline trim_polyline(const Polyline& points, double t);

/// segments + 1 samples of the cubic Hermite curve p0 (tangent m0) → p1 (tangent m1).
Polyline hermite(Point p0, Point m0, Point p1, Point m1, int segments = 24);
/// A closed outline around a spine with half-width halfWidthAt(i/(n − 1)).
template <class HalfWidth>
Polyline ribbon(const Polyline& spine, HalfWidth&& half_width_at);
/// n points on an ellipse (radii rx, ry, rotated), from angle 0.
Polyline ellipse_points(Point centre, double rx, int n = 16, std::optional<double> ry = std::nullopt,
                        double rotation = 0);
/// Each pass inserts a normal-jittered midpoint after every point of the
/// closed outline; the amplitude halves per pass. A zero-length edge keeps
/// its midpoint in place (the draw is still made).
Polyline roughen(const Polyline& outline, Rng& rng, double amplitude, int passes = 2);

Bounds bounds_of(const Polyline& points);
Point centroid(const Polyline& points);
/// Even–odd ray casting.
bool point_in_polygon(Point p, const Polyline& outline);

template <class HalfWidth>
Polyline ribbon(const Polyline& spine, HalfWidth&& half_width_at) {
  const std::size_t n = spine.size();
  Polyline out(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = spine[i == 0 ? 0 : i - 1];
    const Point b = spine[i + 1 < n ? i + 1 : n - 1];
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) dx /= len, dy /= len;
    const double w = half_width_at(n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
    const Point p = spine[i];
    out[i] = {p.x + w * -dy, p.y + w * dx};  // the left side, then the right one back
    out[2 * n - 1 - i] = {p.x + w * dy, p.y + w * -dx};
  }
  return out;
}

}  // namespace quillora::flora
