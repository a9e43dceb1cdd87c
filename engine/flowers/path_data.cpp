#include "flowers/path_data.hpp"

#include <cmath>
#include <utility>

#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"
#include "flowers/paint_helpers.hpp"

namespace quillora::flora {

namespace {

constexpr double kCornerTurn = 0.7;

double turn_at(Point prev, Point p, Point next) {
  double t = fm::atan2(next.y - p.y, next.x - p.x) - fm::atan2(p.y - prev.y, p.x - prev.x);
  while (t > kPi) t -= kTau;
  while (t <= -kPi) t += kTau;
  return t;
}

double distance_to_line(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return dist(p, a);
  return std::abs(dx * (p.y - a.y) - dy * (p.x - a.x)) / len;
}

void simplify_range(const Polyline& pts, std::size_t first, std::size_t last, double tolerance,
                    std::vector<bool>& keep) {
  std::vector<std::pair<std::size_t, std::size_t>> work{{first, last}};
  while (!work.empty()) {
    const auto [a, b] = work.back();
    work.pop_back();
    if (b <= a + 1) continue;
    std::size_t best = a;
    double best_distance = -1;
    for (std::size_t i = a + 1; i < b; ++i) {
      const double d = distance_to_line(pts[i], pts[a], pts[b]);
      if (d > best_distance) best = i, best_distance = d;
    }
    if (best_distance > tolerance) {
      keep[best] = true;
      work.push_back({best, b});
      work.push_back({a, best});
    }
  }
}

/// A list of numbers: one blank between them, none before a "-".
class NumberList {
 public:
  explicit NumberList(std::string& out) : out_(out) {}
  void command(char letter) {
    out_ += letter;
    fresh_ = true;
  }
  void number(double tenths) {
    const std::string text = tenths_text(tenths);
    if (!fresh_ && text[0] != '-') out_ += ' ';
    out_ += text;
    fresh_ = false;
  }
  void pair(double x, double y) {
    number(x);
    number(y);
  }

 private:
  std::string& out_;
  bool fresh_ = true;
};

double tenths(double v) { return js_round(v * 10); }

}  // namespace

Polyline simplify_path(const Polyline& pts, bool closed, double tolerance, bool keep_corners) {
  const std::size_t n = pts.size();
  if (!(tolerance > 0) || n < 5) return pts;
  std::vector<bool> keep(n, false);
  keep[0] = keep[n - 1] = true;
  if (keep_corners) {
    const std::size_t from = closed ? 0 : 1;
    const std::size_t to = closed ? n : n - 1;
    for (std::size_t i = from; i < to; ++i) {
      const std::size_t prev = (i + n - 1) % n;
      const std::size_t next = (i + 1) % n;
      if (std::abs(turn_at(pts[prev], pts[i], pts[next])) > kCornerTurn) keep[prev] = keep[i] = keep[next] = true;
    }
  }
  if (closed) {
    std::size_t far = 0;
    double far_distance = -1;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = dist(pts[i], pts[0]);
      if (d > far_distance) far = i, far_distance = d;
    }
    keep[far] = true;
    simplify_range(pts, 0, far, tolerance, keep);
    simplify_range(pts, far, n - 1, tolerance, keep);
  } else {
    simplify_range(pts, 0, n - 1, tolerance, keep);
  }
  Polyline out;
  for (std::size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(pts[i]);
  if (out.size() < (closed ? 3u : 2u)) return pts;
  return out;
}

std::string tenths_text(double t) {
  // t is a whole number of tenths: round_to_text writes it from its digits.
  std::string text = js_round(t) == t ? round_to_text(t / 10, 1) : js_number_text(t / 10);
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text;
}

std::string encode_path_data(const std::vector<Subpath>& subpaths, double tolerance) {
  std::string out;
  std::size_t points = 0;
  for (const Subpath& sub : subpaths) points += sub.pts.size();
  out.reserve(4 * points + 16);  // most points are simplified away; the string doubles past this
  NumberList list(out);
  Polyline simplified;
  for (const Subpath& sub : subpaths) {
    if (sub.pts.size() < 2) continue;
    // simplify_path keeps short lists as they are: those are read in place.
    const bool simplifies = tolerance > 0 && sub.pts.size() >= 5;
    if (simplifies) simplified = simplify_path(sub.pts, sub.closed, tolerance, sub.smooth);
    const Polyline& pts = simplifies ? simplified : sub.pts;
    double cx = tenths(pts[0].x);
    double cy = tenths(pts[0].y);
    list.command('M');
    list.pair(cx, cy);
    if (sub.smooth && pts.size() > 2) {
      const CatmullRom spline = catmull_rom_segments(pts, sub.closed);
      char form = 0;
      double prev_c2x = 0, prev_c2y = 0;
      for (std::size_t k = 0; k < spline.segments.size(); ++k) {
        const CubicSegment& s = spline.segments[k];
        const double x1 = tenths(s.c1.x), y1 = tenths(s.c1.y);
        const double x2 = tenths(s.c2.x), y2 = tenths(s.c2.y);
        const double ex = tenths(s.end.x), ey = tenths(s.end.y);
        // Reflection of the previous second control point about the current point.
        const bool shorthand = k > 0 && std::abs(x1 - (2 * cx - prev_c2x)) <= 1 && std::abs(y1 - (2 * cy - prev_c2y)) <= 1;
        const char want = shorthand ? 's' : 'c';
        if (want != form) list.command(want), form = want;
        if (!shorthand) list.pair(x1 - cx, y1 - cy);
        list.pair(x2 - cx, y2 - cy);
        list.pair(ex - cx, ey - cy);
        prev_c2x = x2, prev_c2y = y2;
        cx = ex, cy = ey;
      }
    } else {
      list.command('l');
      for (std::size_t i = 1; i < pts.size(); ++i) {
        const double x = tenths(pts[i].x), y = tenths(pts[i].y);
        list.pair(x - cx, y - cy);
        cx = x, cy = y;
      }
    }
    if (sub.closed) list.command('z');
  }
  return out;
}

}  // namespace quillora::flora
