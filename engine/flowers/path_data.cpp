#include "flowers/path_data.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

constexpr double kCornerTurn = 0.7;

/// The turn between two headings, in (−π, π].
double turn_between(double from, double to) {
  double t = to - from;
  while (t > kPi) t -= kTau;
  while (t <= -kPi) t += kTau;
  return t;
}

/// Below this size a whole number of tenths t gives back t exactly through
/// round_to(t / 10, 1) (the two roundings err by under 2⁻²¹), so its text is
/// its integer digits with the last one after the point.
constexpr double kWholeTenths = 2147483648.0;

std::size_t write_whole_tenths(char* out, std::int64_t t) {
  if (t == 0) {
    out[0] = '0';
    return 1;
  }
  char* w = out;
  if (t < 0) *w++ = '-', t = -t;
  auto magnitude = static_cast<std::uint32_t>(t);
  const auto tenth = static_cast<char>('0' + magnitude % 10);
  char digits[12];  // of the whole part, least significant first
  int len = 0;
  for (magnitude /= 10; magnitude > 0; magnitude /= 10) digits[len++] = static_cast<char>('0' + magnitude % 10);
  while (len > 0) *w++ = digits[--len];
  if (tenth != '0') *w++ = '.', *w++ = tenth;
  return static_cast<std::size_t>(w - out);
}

/// tenths_text written into `out` (kNumberChars long); returns the length.
std::size_t write_tenths(char* out, double t) {
  if (t > -kWholeTenths && t < kWholeTenths) {
    const auto whole = static_cast<std::int64_t>(t);
    if (static_cast<double>(whole) == t) return write_whole_tenths(out, whole);
  }
  // Fractions, NaN, ±∞ and huge values, as JavaScript writes them.
  std::size_t n = js_round(t) == t ? write_round_to(out, t / 10, 1) : write_js_number(out, t / 10);
  const std::size_t zero = out[0] == '-' ? 1 : 0;  // "0." and "-0." lose their zero
  if (n > zero + 1 && out[zero] == '0' && out[zero + 1] == '.') {
    for (std::size_t i = zero; i + 1 < n; ++i) out[i] = out[i + 1];
    --n;
  }
  return n;
}

/// A list of numbers: one blank between them, none before a "-". Written
/// into a small buffer first, so the string grows a piece at a time.
class NumberList {
 public:
  explicit NumberList(std::string& out) : out_(out) {}
  NumberList(const NumberList&) = delete;
  NumberList& operator=(const NumberList&) = delete;
  ~NumberList() { flush(); }

  void command(char letter) {
    make_room(1);
    *end_++ = letter;
    fresh_ = true;
  }
  void number(double tenths) {
    make_room(kNumberChars + 1);
    // Written after room for a blank, then moved onto it when none is due.
    char* text = end_ + 1;
    const std::size_t n = write_tenths(text, tenths);
    if (!fresh_ && text[0] != '-') {
      *end_ = ' ';
      end_ = text + n;
    } else {
      for (std::size_t i = 0; i < n; ++i) end_[i] = text[i];
      end_ += n;
    }
    fresh_ = false;
  }
  void pair(double x, double y) {
    number(x);
    number(y);
  }

 private:
  void make_room(std::size_t n) {
    if (static_cast<std::size_t>(buffer_ + sizeof buffer_ - end_) < n) flush();
  }
  void flush() {
    out_.append(buffer_, static_cast<std::size_t>(end_ - buffer_));
    end_ = buffer_;
  }

  std::string& out_;
  char buffer_[512];
  char* end_ = buffer_;
  bool fresh_ = true;
};

double tenths(double v) { return js_round(v * 10); }

/// Cubic segments as "c" and, where the first control point mirrors the
/// previous second one within a tenth, as shorthand "s"; (cx, cy) the start.
void append_curves(const std::vector<CubicSegment>& segments, double cx, double cy, NumberList& list) {
  char form = 0;
  double prev_c2x = 0, prev_c2y = 0;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const CubicSegment& s = segments[k];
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
}

/// Straight lines "l" from the first point, (cx, cy) its tenths.
void append_lines(const Polyline& pts, double cx, double cy, NumberList& list) {
  list.command('l');
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const double x = tenths(pts[i].x), y = tenths(pts[i].y);
    list.pair(x - cx, y - cy);
    cx = x, cy = y;
  }
}

}  // namespace

bool PathSimplifier::run(const Polyline& pts, bool closed, double tolerance, bool keep_corners) {
  const std::size_t n = pts.size();
  if (!(tolerance > 0) || n < 5) return false;
  keep_.assign(n, 0);
  keep_[0] = keep_[n - 1] = 1;
  if (keep_corners) mark_corners(pts, closed);
  if (closed) {
    std::size_t far = 0;
    double far_distance = -1;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = dist(pts[i], pts[0]);
      if (d > far_distance) far = i, far_distance = d;
    }
    keep_[far] = 1;
    mark_range(pts, 0, far, tolerance);
    mark_range(pts, far, n - 1, tolerance);
  } else {
    mark_range(pts, 0, n - 1, tolerance);
  }
  kept_.clear();
  for (std::size_t i = 0; i < n; ++i)
    if (keep_[i]) kept_.push_back(pts[i]);
  return kept_.size() >= (closed ? 3u : 2u);
}

void PathSimplifier::mark_corners(const Polyline& pts, bool closed) {
  const std::size_t n = pts.size();
  // headings_[j]: the direction from point j to the next (wrapping when closed).
  const std::size_t count = closed ? n : n - 1;
  headings_.resize(count);
  for (std::size_t j = 0; j < count; ++j) {
    const Point p = pts[j];
    const Point next = pts[(j + 1) % n];
    headings_[j] = fm::atan2(next.y - p.y, next.x - p.x);
  }
  const std::size_t from = closed ? 0 : 1;
  const std::size_t to = closed ? n : n - 1;
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t prev = (i + n - 1) % n;
    const std::size_t next = (i + 1) % n;
    if (std::abs(turn_between(headings_[prev], headings_[i])) > kCornerTurn) keep_[prev] = keep_[i] = keep_[next] = 1;
  }
}

void PathSimplifier::mark_range(const Polyline& pts, std::size_t first, std::size_t last, double tolerance) {
  ranges_.assign(1, {first, last});
  while (!ranges_.empty()) {
    const auto [a, b] = ranges_.back();
    ranges_.pop_back();
    if (b <= a + 1) continue;
    // The point farthest from the chord a–b.
    const Point pa = pts[a];
    const double dx = pts[b].x - pa.x;
    const double dy = pts[b].y - pa.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    std::size_t best = a;
    double best_distance = -1;
    for (std::size_t i = a + 1; i < b; ++i) {
      const Point p = pts[i];
      const double d = len == 0 ? dist(p, pa) : std::abs(dx * (p.y - pa.y) - dy * (p.x - pa.x)) / len;
      if (d > best_distance) best = i, best_distance = d;
    }
    if (best_distance > tolerance) {
      keep_[best] = 1;
      ranges_.push_back({best, b});
      ranges_.push_back({a, best});
    }
  }
}

Polyline simplify_path(const Polyline& pts, bool closed, double tolerance, bool keep_corners) {
  PathSimplifier simplifier;
  return simplifier.run(pts, closed, tolerance, keep_corners) ? simplifier.kept() : pts;
}

std::string tenths_text(double t) {
  char text[kNumberChars];
  return std::string(text, write_tenths(text, t));
}

void PathDataEncoder::append(std::string& out, const std::vector<Subpath>& subpaths) {
  NumberList list(out);
  for (const Subpath& sub : subpaths) {
    if (sub.pts.size() < 2) continue;
    const Polyline& pts =
        simplifier_.run(sub.pts, sub.closed, tolerance_, sub.smooth) ? simplifier_.kept() : sub.pts;
    const double cx = tenths(pts[0].x);
    const double cy = tenths(pts[0].y);
    list.command('M');
    list.pair(cx, cy);
    if (sub.smooth && pts.size() > 2) {
      catmull_rom_segments(pts, sub.closed, segments_);
      append_curves(segments_, cx, cy, list);
    } else {
      append_lines(pts, cx, cy, list);
    }
    if (sub.closed) list.command('z');
  }
}

std::string encode_path_data(const std::vector<Subpath>& subpaths, double tolerance) {
  std::string out;
  PathDataEncoder(tolerance).append(out, subpaths);
  return out;
}

}  // namespace quillora::flora
