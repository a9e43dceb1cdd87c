/*
 * Measures, samples and reshapes the point lists that stems and outlines are made of. The
 * functions keep no state, and those that produce a polyline return a new one and leave their
 * input alone. Interpolation, clamping and angle helpers carry the larger operations, with sines,
 * cosines and arctangents taken from fm and minima and maxima following JavaScript's NaN rules.
 * Only roughen draws random numbers, so the number of draws it makes affects whatever uses the
 * same generator next.
 */
#include "flowers/geometry.hpp"

#include <cmath>
#include <limits>

#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

double clamp(double v, double lo, double hi) { return js_min(hi, js_max(lo, v)); }

// Eases from 0 at e0 to 1 at e1, which must differ. For edges 0 and 10, x = 2.5 gives s = 0.25 and
// a result of 0.15625.
double smoothstep(double e0, double e1, double x) {
  const double s = clamp((x - e0) / (e1 - e0), 0, 1);
  return s * s * (3 - 2 * s);
}

double angle_diff(double a, double b) {
  // fmod leaves less than one full turn of either sign, so a single correction is enough. From 3
  // to −3 the difference −6 becomes about 0.283, the short way round.
  double d = std::fmod(b - a, kTau);
  if (d > kPi) d -= kTau;
  else if (d < -kPi) d += kTau;
  return d;
}

double angle_to(Point p, Point q) { return fm::atan2(q.y - p.y, q.x - p.x); }

Point polar(Point p, double angle, double r) { return {p.x + r * fm::cos(angle), p.y + r * fm::sin(angle)}; }

Point mix_point(Point p, Point q, double t) { return {lerp(p.x, q.x, t), lerp(p.y, q.y, t)}; }

Polyline place_points(const Polyline& points, double cx, double cy, double rotation, double sx,
                      std::optional<double> sy_given) {
  const double sy = sy_given.value_or(sx);
  const double c = fm::cos(rotation);
  const double s = fm::sin(rotation);
  Polyline out;
  out.reserve(points.size());
  for (const Point& p : points) {
    // Scaling comes before rotation, so unequal factors stretch the shape along its own axes.
    const double x = p.x * sx;
    const double y = p.y * sy;
    out.push_back({cx + x * c - y * s, cy + x * s + y * c});
  }
  return out;
}

double polyline_length(const Polyline& points) {
  double total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += dist(points[i - 1], points[i]);
  return total;
}

PointOnLine point_at(const Polyline& points, double t) {
  // An empty line has no position, so the point is NaN and the angle 0.
  if (points.empty()) return {{NAN, NAN}, 0};
  const double target = clamp(t, 0, 1) * polyline_length(points);
  double walked = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double len = dist(points[i - 1], points[i]);
    // Zero-length segments are passed over: they have no direction and would divide by zero.
    if (len > 0 && walked + len >= target) {
      const double u = (target - walked) / len;
      return {mix_point(points[i - 1], points[i], u), angle_to(points[i - 1], points[i])};
    }
    walked += len;
  }
  // Reached by a single point, a line without length, or a NaN fraction.
  const std::size_t n = points.size();
  return {points[n - 1], n > 1 ? angle_to(points[n - 2], points[n - 1]) : 0.0};
}

Polyline trim_polyline(const Polyline& points, double t) {
  if (t >= 1 || points.empty()) return points;
  const double target = js_max(t, 0) * polyline_length(points);
  Polyline out{points[0]};
  double walked = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double len = dist(points[i - 1], points[i]);
    if (walked + len >= target) {
      const double u = len > 0 ? (target - walked) / len : 0;
      out.push_back(mix_point(points[i - 1], points[i], u));
      return out;
    }
    out.push_back(points[i]);
    walked += len;
  }
  return out;
}

// Needs at least one segment, as the parameter is divided by it. At t = 0 and t = 1 the weights
// leave just p0 and p1, so the curve meets both ends.
Polyline hermite(Point p0, Point m0, Point p1, Point m1, int segments) {
  Polyline out;
  out.reserve(static_cast<std::size_t>(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double t = static_cast<double>(k) / segments;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1;
    const double h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2;
    const double h11 = t3 - t2;
    out.push_back({h00 * p0.x + h10 * m0.x + h01 * p1.x + h11 * m1.x,
                   h00 * p0.y + h10 * m0.y + h01 * p1.y + h11 * m1.y});
  }
  return out;
}

// Goes out along one side and back along the other, giving 2n points with the closing edge
// implied.
Polyline ribbon(const Polyline& spine, const std::function<double(double)>& half_width_at) {
  const std::size_t n = spine.size();
  Polyline left;
  Polyline right;
  left.reserve(n);
  right.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction at a point comes from its two neighbours, which smooths corners; an end point
    // stands in for its missing neighbour.
    const Point a = spine[i == 0 ? 0 : i - 1];
    const Point b = spine[i + 1 < n ? i + 1 : n - 1];
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // When the neighbours coincide the direction stays zero and both sides fall on the spine
    // point.
    if (len > 0) dx /= len, dy /= len;
    const double w = half_width_at(n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
    const Point p = spine[i];
    left.push_back({p.x + w * -dy, p.y + w * dx});
    right.push_back({p.x + w * dy, p.y + w * -dx});
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

Polyline ellipse_points(Point centre, double rx, int n, std::optional<double> ry_given, double rotation) {
  const double ry = ry_given.value_or(rx);
  const double c = fm::cos(rotation);
  const double s = fm::sin(rotation);
  Polyline out;
  // A negative n would turn into a huge size, so it reserves nothing and the result is empty.
  out.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (int k = 0; k < n; ++k) {
    // Stops one step short of a full turn, so the first point is not repeated: n = 4 gives 0°,
    // 90°, 180° and 270°.
    const double a = kTau * k / n;
    const double x = rx * fm::cos(a);
    const double y = ry * fm::sin(a);
    out.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
  }
  return out;
}

// Original points stay put and the count doubles per pass: 10 points become 40 after two.
Polyline roughen(const Polyline& outline, Rng& rng, double amplitude, int passes) {
  Polyline pts = outline;
  double amp = amplitude;
  for (int pass = 0; pass < passes; ++pass) {
    Polyline out;
    out.reserve(pts.size() * 2);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point a = pts[i];
      // The index wraps so that the edge from last to first is split too.
      const Point b = pts[(i + 1) % pts.size()];
      out.push_back(a);
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double len = std::sqrt(dx * dx + dy * dy);
      const double shift = rng.normal() * amp * 0.5;  // drawn even when unused
      Point mid = mix_point(a, b);
      if (len > 0) mid = {mid.x + dy / len * shift, mid.y - dx / len * shift};
      out.push_back(mid);
    }
    pts = std::move(out);
    amp *= 0.5;
  }
  return pts;
}

Bounds bounds_of(const Polyline& points) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Starts inside out so that the first point sets all four sides; an empty list returns this
  // inverted box.
  Bounds b{inf, inf, -inf, -inf};
  for (const Point& p : points) {
    b[0] = js_min(b[0], p.x);
    b[1] = js_min(b[1], p.y);
    b[2] = js_max(b[2], p.x);
    b[3] = js_max(b[3], p.y);
  }
  return b;
}

// The mean of the points, not of the enclosed area, so closely spaced points pull it towards them.
Point centroid(const Polyline& points) {
  if (points.empty()) return {0, 0};
  double x = 0;
  double y = 0;
  for (const Point& p : points) x += p.x, y += p.y;
  const double n = static_cast<double>(points.size());
  return {x / n, y / n};
}

bool point_in_polygon(Point p, const Polyline& outline) {
  bool inside = false;
  const std::size_t n = outline.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = outline[i];
    const Point b = outline[j];
    // An end exactly at p.y counts as not above it, so a vertex shared by two edges is not counted
    // twice. Horizontal edges fail the first test, which keeps the division from meeting zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace quillora::flora
