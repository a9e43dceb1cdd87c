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

double lerp(double a, double b, double t);
/// min(hi, max(lo, v)) with JavaScript's NaN rules; hi wins when lo > hi.
double clamp(double v, double lo, double hi);
double smoothstep(double e0, double e1, double x);
/// b − a reduced into [−π, π].
double angle_diff(double a, double b);

/// √(dx² + dy²), never hypot (both builds must agree). Inline: path
/// simplification measures every point.
inline double dist(Point p, Point q) {
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  return std::sqrt(dx * dx + dy * dy);
}
double angle_to(Point p, Point q);
Point polar(Point p, double angle, double r);
Point mix_point(Point p, Point q, double t = 0.5);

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
/// The polyline cut at fraction t of its length (a copy for t ≥ 1).
Polyline trim_polyline(const Polyline& points, double t);

/// segments + 1 samples of the cubic Hermite curve p0 (tangent m0) → p1 (tangent m1).
Polyline hermite(Point p0, Point m0, Point p1, Point m1, int segments = 24);
/// A closed outline around a spine with half-width halfWidthAt(i/(n − 1)).
Polyline ribbon(const Polyline& spine, const std::function<double(double)>& half_width_at);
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

}  // namespace quillora::flora
