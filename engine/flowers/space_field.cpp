#include "flowers/space_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

constexpr double kFar = 1e12;  // stands for an infinite squared distance
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Reusable buffers of the one-line transform.
struct Envelope {
  std::vector<int> v;
  std::vector<double> z;
  std::vector<double> out;

  /// d(q) = min over p of (q − p)² + f(p), written into `out`.
  void run(const double* f, int n) {
    v.resize(n);
    z.resize(n + 1);
    out.resize(n);
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
      double s;
      for (;;) {
        const int p = v[k];
        s = ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * q - 2.0 * p);
        if (s > z[k]) break;
        --k;
      }
      ++k;
      v[k] = q;
      z[k] = s;
      z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
      while (z[k + 1] < q) ++k;
      const double d = q - v[k];
      out[q] = d * d + f[v[k]];
    }
  }
};

/// Cells along one side: max(2, ceil(length/cell)), as a double (no overflow).
double cells_along(double length, double cell) { return std::max(2.0, std::ceil(length / cell)); }

}  // namespace

void distance_transform_1d(std::vector<double>& f) {
  if (f.empty()) return;
  Envelope e;
  e.run(f.data(), static_cast<int>(f.size()));
  f = e.out;
}

SpaceField::SpaceField(const Region& region, double wanted_cell, Wrap wrap) : wrap_x(wrap.x), wrap_y(wrap.y) {
  const Bounds& b = region.bounds();
  const bool finite = std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]);
  x0 = finite ? b[0] : 0;
  y0 = finite ? b[1] : 0;
  width = finite ? b[2] - b[0] : 0;  // unbounded bounds give an empty field
  height = finite ? b[3] - b[1] : 0;
  // The cell grows until the grid fits kMaxFieldCells; an unusable cell size
  // starts from the smallest that fits.
  const double w = std::max(width, 0.0);
  const double h = std::max(height, 0.0);
  double c = wanted_cell > 0 ? wanted_cell : 0;
  if (c == std::numeric_limits<double>::infinity()) c = std::max(w, h) / 2;  // two cells each way
  c = std::max({c, std::sqrt(w * h / kMaxFieldCells), w / (kMaxFieldCells / 2), h / (kMaxFieldCells / 2)});
  if (!(c > 0)) c = 1;
  while (cells_along(width, c) * cells_along(height, c) > kMaxFieldCells) c *= 1.001;
  cell = c;
  cols = static_cast<int>(cells_along(width, c));
  rows = static_cast<int>(cells_along(height, c));
  const std::size_t n = static_cast<std::size_t>(cols) * rows;
  free.assign(n, 0);
  inside.assign(n, 0);
  reach.assign(n, std::numeric_limits<float>::infinity());
  init_blocks();
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols; ++col) {
      const Point p = centre_of(col, r);
      inside[static_cast<std::size_t>(r) * cols + col] = region.contains(p.x, p.y) ? 1 : 0;
    }
  init_distances();
}

void SpaceField::init_distances() {
  touch();
  // The working grid: a one-cell outside border around the field, with three
  // copies of the field side by side along each wrapped direction. All of its
  // columns within one copy are alike, so the column pass runs once per field
  // column, and only the middle copy's rows are needed from the row pass.
  const int tiles_x = wrap_x ? 3 : 1;
  const int tiles_y = wrap_y ? 3 : 1;
  const int H = tiles_y * rows + 2;
  const int W = tiles_x * cols + 2;
  std::vector<double> columns(static_cast<std::size_t>(cols) * H);
  std::vector<double> line(static_cast<std::size_t>(std::max(H, W)));
  Envelope e;
  for (int c = 0; c < cols; ++c) {
    line[0] = 0;
    line[H - 1] = 0;
    for (int t = 0; t < tiles_y; ++t)
      for (int r = 0; r < rows; ++r)
        line[1 + t * rows + r] = inside[static_cast<std::size_t>(r) * cols + c] ? kFar : 0;
    e.run(line.data(), H);
    std::copy(e.out.begin(), e.out.end(), columns.begin() + static_cast<std::ptrdiff_t>(c) * H);
  }
  const double limit = std::max(width, height);
  const int mid_row = 1 + (wrap_y ? rows : 0);
  const int mid_col = 1 + (wrap_x ? cols : 0);
  for (int r = 0; r < rows; ++r) {
    line[0] = 0;  // the border columns are outside: their column pass leaves 0
    line[W - 1] = 0;
    for (int t = 0; t < tiles_x; ++t)
      for (int c = 0; c < cols; ++c) line[1 + t * cols + c] = columns[static_cast<std::size_t>(c) * H + mid_row + r];
    e.run(line.data(), W);
    for (int c = 0; c < cols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * cols + c;
      const double d2 = e.out[mid_col + c];
      double value = -1;
      if (inside[i]) value = d2 >= kFar ? limit : std::min(limit, (std::sqrt(d2) - 0.5) * cell);
      free[i] = static_cast<float>(value);
    }
  }
}

Point SpaceField::wrapped(double x, double y) const {
  if (wrap_x && width > 0) x = x0 + positive_mod(x - x0, width);
  if (wrap_y && height > 0) y = y0 + positive_mod(y - y0, height);
  return {x, y};
}

int SpaceField::index(double x, double y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return -1;
  const Point p = wrapped(x, y);
  const double col = std::floor((p.x - x0) / cell);
  const double row = std::floor((p.y - y0) / cell);
  if (!(col >= 0 && col < cols && row >= 0 && row < rows)) return -1;
  return static_cast<int>(row) * cols + static_cast<int>(col);
}

double SpaceField::at(double x, double y) const {
  const int i = index(x, y);
  return i < 0 ? -1 : free[static_cast<std::size_t>(i)];
}

Point SpaceField::gradient(double x, double y, std::optional<double> step) const {
  const double h = step.value_or(2 * cell);
  const double gx = at(x + h, y) - at(x - h, y);
  const double gy = at(x, y + h) - at(x, y - h);
  const double len = std::sqrt(gx * gx + gy * gy);
  if (!(len >= 1e-6)) return {0, 0};
  return {gx / len, gy / len};
}

template <class Visit>
void SpaceField::for_near_ranges(double x, double y, double r, Visit visit) const {
  if (!std::isfinite(x) || !std::isfinite(y) || !(r >= 0)) return;  // a non-finite point never becomes an index
  const Point home = wrapped(x, y);
  const double shifts_x[] = {0, -width, width};
  const double shifts_y[] = {0, -height, height};
  const int nx = wrap_x ? 3 : 1;
  const int ny = wrap_y ? 3 : 1;
  for (int sx = 0; sx < nx; ++sx)
    for (int sy = 0; sy < ny; ++sy) {
      const Point p{home.x + shifts_x[sx], home.y + shifts_y[sy]};
      const double c0 = std::floor((p.x - r - x0) / cell);
      const double c1 = std::floor((p.x + r - x0) / cell);
      const double r0 = std::floor((p.y - r - y0) / cell);
      const double r1 = std::floor((p.y + r - y0) / cell);
      if (!(c0 <= c1 && r0 <= r1)) continue;  // NaN from an unusable size: nothing to visit
      if (c1 < 0 || c0 > cols - 1 || r1 < 0 || r0 > rows - 1) continue;
      visit(p, static_cast<int>(std::max(c0, 0.0)), static_cast<int>(std::min(c1, cols - 1.0)),
            static_cast<int>(std::max(r0, 0.0)), static_cast<int>(std::min(r1, rows - 1.0)));
    }
}

void SpaceField::for_near(double x, double y, double r, const std::function<void(int, double)>& visit) const {
  for_near_ranges(x, y, r, [&](Point p, int col_from, int col_to, int row_from, int row_to) {
    for (int row = row_from; row <= row_to; ++row)
      for (int col = col_from; col <= col_to; ++col) visit(row * cols + col, dist(centre_of(col, row), p));
  });
}

void SpaceField::init_blocks() {
  block_cols_ = (cols + kBlock - 1) / kBlock;
  block_rows_ = (rows + kBlock - 1) / kBlock;
  const std::size_t n = static_cast<std::size_t>(block_cols_) * block_rows_;
  block_free_.assign(n, 0);
  block_open_.assign(n, 0);
  block_stale_.assign(n, 1);
  block_clear_.assign(n, std::numeric_limits<float>::infinity());
}

void SpaceField::touch() { stale_all(); }

void SpaceField::stale_all() const { std::fill(block_stale_.begin(), block_stale_.end(), std::uint8_t{1}); }

void SpaceField::refresh_block(int b) const {
  const int col_from = (b % block_cols_) * kBlock;
  const int row_from = (b / block_cols_) * kBlock;
  const int col_to = std::min(cols, col_from + kBlock);
  const int row_to = std::min(rows, row_from + kBlock);
  float top = -std::numeric_limits<float>::infinity();
  float open = top;
  for (int row = row_from; row < row_to; ++row)
    for (int col = col_from; col < col_to; ++col) {
      const std::size_t i = static_cast<std::size_t>(row) * cols + col;
      const float f = free[i];
      if (f > top) top = f;
      if (inside[i] && reach[i] <= block_reach_ && f > open) open = f;
    }
  block_free_[b] = top;
  block_open_[b] = open;
  block_stale_[b] = 0;
  block_clear_[b] = std::numeric_limits<float>::infinity();
}

void SpaceField::stamp_disc(double x, double y, double r, double factor, std::optional<double> reach_given) {
  const double a = r * factor;
  const double around = reach_given.value_or(std::max(width, height) * 0.35);
  if (!std::isfinite(a) || !std::isfinite(around)) return;
  for_near_ranges(x, y, a + around, [&](Point p, int col_from, int col_to, int row_from, int row_to) {
    for (int br = row_from / kBlock; br <= row_to / kBlock; ++br)
      for (int bc = col_from / kBlock; bc <= col_to / kBlock; ++bc) {
        const int b = br * block_cols_ + bc;
        if (block_stale_[b]) refresh_block(b);
        const int bc0 = bc * kBlock;
        const int br0 = br * kBlock;
        const int bc1 = std::min(cols, bc0 + kBlock) - 1;
        const int br1 = std::min(rows, br0 + kBlock) - 1;
        // No cell of the block is nearer than its nearest cell centre: when
        // even that one lies beyond the block's greatest free value plus
        // the disc, the stamp lowers nothing there.
        const Point lo = centre_of(bc0, br0);
        const Point hi = centre_of(bc1, br1);
        const double near = dist({std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)}, p);
        if (!(near - a <= block_free_[b] + 1e-6 * (1 + near))) continue;
        const int c0 = std::max(col_from, bc0);
        const int c1 = std::min(col_to, bc1);
        const int r0 = std::max(row_from, br0);
        const int r1 = std::min(row_to, br1);
        // Lowered values keep the bounds upper bounds; a block visited whole
        // gets its exact bounds back.
        const bool whole = c0 == bc0 && c1 == bc1 && r0 == br0 && r1 == br1;
        float top = -std::numeric_limits<float>::infinity();
        float open = top;
        bool lowered = false;
        for (int row = r0; row <= r1; ++row)
          for (int col = c0; col <= c1; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * cols + col;
            const double value = dist(centre_of(col, row), p) - a;
            if (value < free[i]) {
              free[i] = static_cast<float>(value);
              lowered = true;
            }
            if (!whole) continue;
            if (free[i] > top) top = free[i];
            if (inside[i] && reach[i] <= block_reach_ && free[i] > open) open = free[i];
          }
        if (whole) {
          block_free_[b] = top;
          block_open_[b] = open;
        }
        // A lowered cell may no longer be covered (cover reaches with the free value).
        if (lowered) block_clear_[b] = std::numeric_limits<float>::infinity();
      }
  });
}

void SpaceField::stamp_line(const Polyline& points, double r, std::optional<double> step_given) {
  const double step = step_given.value_or(cell);
  std::optional<Point> last;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!last || i + 1 == points.size() || dist(p, *last) >= step) {
      stamp_disc(p.x, p.y, r, 1);
      last = p;
    }
  }
}

void SpaceField::mark_reach(Point p, double r) {
  for_near_ranges(p.x, p.y, r, [&](Point q, int col_from, int col_to, int row_from, int row_to) {
    for (int row = row_from; row <= row_to; ++row)
      for (int col = col_from; col <= col_to; ++col) {
        const std::size_t i = static_cast<std::size_t>(row) * cols + col;
        const double d = dist(centre_of(col, row), q);
        if (!(d < reach[i])) continue;
        // A cell that comes within the reach `largest` last asked for raises its block's bound.
        const bool joins = !(reach[i] <= block_reach_) && d <= block_reach_;
        reach[i] = static_cast<float>(d);
        const std::size_t b = static_cast<std::size_t>(row / kBlock) * block_cols_ + col / kBlock;
        if (!joins || !inside[i]) continue;
        if (free[i] > block_open_[b]) block_open_[b] = free[i];
        block_clear_[b] = std::numeric_limits<float>::infinity();
      }
  });
}

void SpaceField::open_reach() {
  std::fill(reach.begin(), reach.end(), 0.0f);
  touch();
}

namespace {

/// Avoid lists bucket by this many cells.
constexpr int kAvoidBucket = 4;

/// The spots as an avoid list bucketed over the field.
AvoidList bucketed(const SpaceField& field, const std::vector<FieldSpot>& spots) {
  const int cols = (field.cols + kAvoidBucket - 1) / kAvoidBucket;
  const int rows = (field.rows + kAvoidBucket - 1) / kAvoidBucket;
  return AvoidList(spots, field.x0, field.y0, kAvoidBucket * field.cell, cols, rows);
}

}  // namespace

AvoidList SpaceField::avoid_list() const { return bucketed(*this, {}); }

std::optional<FieldSpot> SpaceField::largest(double max_reach, const std::vector<FieldSpot>& avoid) const {
  constexpr std::size_t kWalked = 12;  // shorter lists are walked entry by entry
  // A list made for one search is searched without keeping bounds: they would
  // never be asked again, and the growth's kept list would lose its own.
  if (avoid.size() <= kWalked) {
    const AvoidList walked(avoid, x0, y0, 0, 1, 1);
    return search(max_reach, [&](Point c, double f) { return walked.covers(c, f); }, 0);
  }
  // The list is bucketed when the first candidate cell needs it: a search
  // that finds no candidate never pays for it.
  std::optional<AvoidList> list;
  return search(
      max_reach,
      [&](Point c, double f) {
        if (!list) list = bucketed(*this, avoid);
        return list->covers(c, f);
      },
      0);
}

std::optional<FieldSpot> SpaceField::largest(double max_reach, const AvoidList& avoid) const {
  return search(max_reach, [&](Point c, double f) { return avoid.covers(c, f); }, avoid.lineage());
}

template <class Covers>
std::optional<FieldSpot> SpaceField::search(double max_reach, Covers covers, std::uint64_t lineage) const {
  if (!(max_reach == block_reach_)) {
    block_reach_ = max_reach;
    stale_all();
  }
  // Bounds of covered cells are kept for one avoid list while it only grows.
  const bool keep = lineage != 0;
  if (keep && lineage != clear_lineage_) {
    std::fill(block_clear_.begin(), block_clear_.end(), std::numeric_limits<float>::infinity());
    clear_lineage_ = lineage;
  }
  const int blocks = block_cols_ * block_rows_;
  block_order_.clear();
  for (int b = 0; b < blocks; ++b) {
    if (block_stale_[b]) refresh_block(b);
    if (block_open_[b] > -kInf && !(keep && block_clear_[b] == -kInf)) block_order_.push_back(b);
  }
  // The result is the first cell in reading order among the clear cells of
  // the greatest free value. Blocks are taken from the most promising down
  // (a heap), until no block can hold a clear cell as free as the best
  // found; within a block the cells that would beat the best are tried from
  // the freest down.
  const auto bound = [&](int b) { return keep ? std::min(block_open_[b], block_clear_[b]) : block_open_[b]; };
  const auto lower = [&](int a, int b) {
    const float fa = bound(a);
    const float fb = bound(b);
    return fa != fb ? fa < fb : a > b;
  };
  std::make_heap(block_order_.begin(), block_order_.end(), lower);
  std::optional<FieldSpot> best;
  double best_free = -kInf;
  std::size_t best_index = 0;
  std::vector<std::pair<float, std::size_t>>& candidates = candidates_;
  auto heap_end = block_order_.end();
  while (heap_end != block_order_.begin()) {
    std::pop_heap(block_order_.begin(), heap_end, lower);
    --heap_end;
    const int b = *heap_end;
    if (bound(b) < best_free) break;
    const double best_before = best_free;
    const int col_from = (b % block_cols_) * kBlock;
    const int row_from = (b / block_cols_) * kBlock;
    const int col_to = std::min(cols, col_from + kBlock);
    const int row_to = std::min(rows, row_from + kBlock);
    float top = -std::numeric_limits<float>::infinity();
    float open = top;
    candidates.clear();
    for (int row = row_from; row < row_to; ++row)
      for (int col = col_from; col < col_to; ++col) {
        const std::size_t i = static_cast<std::size_t>(row) * cols + col;
        const float f = free[i];
        if (f > top) top = f;
        if (!inside[i] || !(reach[i] <= max_reach)) continue;
        if (f > open) open = f;
        if (f > best_free || (f == best_free && i < best_index)) candidates.emplace_back(f, i);
      }
    block_free_[b] = top;
    block_open_[b] = open;
    // Freest first, then first in reading order (a total order): taken off
    // a heap, as the first clear candidate usually ends the block.
    const auto later = [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second > b.second;
    };
    std::make_heap(candidates.begin(), candidates.end(), later);
    bool found = false;
    for (auto end = candidates.end(); end != candidates.begin(); --end) {
      std::pop_heap(candidates.begin(), end, later);
      const auto [f, i] = *(end - 1);
      const Point c = centre_of(static_cast<int>(i % cols), static_cast<int>(i / cols));
      if (covers(c, f)) continue;
      best_free = f;
      best_index = i;
      best = FieldSpot{c.x, c.y, f};
      found = true;
      break;
    }
    // Every clear cell of the block is now known to be no freer than the
    // one found, or, with none found, than the best before the block (the
    // cells that were not candidates).
    if (keep) block_clear_[b] = static_cast<float>(found ? best_free : best_before);
  }
  return best;
}

double SpaceField::emptiness(double threshold) const {
  double in = 0;
  double open = 0;
  for (std::size_t i = 0; i < free.size(); ++i) {
    if (!inside[i]) continue;
    ++in;
    if (free[i] > threshold) ++open;
  }
  return in > 0 ? open / in : 0;
}

}  // namespace quillora::flora
