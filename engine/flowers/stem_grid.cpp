/*
 * Sorts stem points into square buckets, row by row, so a search looks at nearby buckets instead
 * of the whole set. Points that fit no bucket go to an outside list, which both searches include
 * in full. The grid stores indexes, not coordinates, so nearest must be given the same points, in
 * the same positions, that were filed with add.
 */
#include "flowers/stem_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillora::flora {

namespace {
/// No grid has more buckets than this along a side.
constexpr double kMaxSide = 512;
}  // namespace

StemGrid::StemGrid(double x0, double y0, double width, double height, double bucket) : x0_(x0), y0_(y0) {
  const bool usable = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(width) && std::isfinite(height) &&
                      width > 0 && height > 0;
  // Widens the bucket until neither side exceeds the limit: a field 10240 wide with a bucket of 5
  // gets buckets of 20, hence 512 columns.
  bucket_ = usable ? std::max({bucket, width / kMaxSide, height / kMaxSide}) : 1;
  // A NaN or infinite bucket size ends here and is replaced by the longer side, which gives a
  // single bucket.
  if (!(bucket_ > 0) || !std::isfinite(bucket_)) bucket_ = std::max(width, height);
  if (usable) {
    cols_ = static_cast<int>(std::max(1.0, std::ceil(width / bucket_)));
    rows_ = static_cast<int>(std::max(1.0, std::ceil(height / bucket_)));
  }
  buckets_.resize(static_cast<std::size_t>(cols_) * rows_);
  if (!usable) x0_ = std::numeric_limits<double>::quiet_NaN();  // every point goes to the outside list
}

int StemGrid::bucket_of(Point p) const {
  const double c = std::floor((p.x - x0_) / bucket_);
  const double r = std::floor((p.y - y0_) / bucket_);
  // Tested as doubles before the casts, since converting an out-of-range double to int is
  // undefined. The negated form also sends NaN outside. The far edge is exclusive: with width 100
  // and buckets of 10, x = 100 falls in column 10 and is outside.
  if (!(c >= 0 && c < cols_ && r >= 0 && r < rows_)) return -1;
  return static_cast<int>(r) * cols_ + static_cast<int>(c);
}

void StemGrid::add(std::size_t index, Point p) {
  const int b = bucket_of(p);
  (b < 0 ? outside_ : buckets_[static_cast<std::size_t>(b)]).push_back(index);
}

std::optional<std::size_t> StemGrid::nearest(const std::vector<Point>& points, Point p) const {
  std::optional<std::size_t> best;
  double best_d = std::numeric_limits<double>::infinity();
  const auto consider = [&](std::size_t i) {
    const double d = dist(points[i], p);
    // Ties go to the lower index, so the result doesn't depend on the order in which buckets are
    // visited.
    if (d < best_d || (d == best_d && best && i < *best)) {
      best_d = d;
      best = i;
    }
  };
  for (const std::size_t i : outside_) consider(i);
  const int home = bucket_of(p);
  if (home < 0) {  // a spot outside the grid: every point is a candidate
    for (const auto& bucket : buckets_)
      for (const std::size_t i : bucket) consider(i);
    return best;
  }
  const int hc = home % cols_;
  const int hr = home / cols_;
  const int rings = std::max(cols_, rows_);
  // Searches square rings of buckets around the home bucket. With buckets of 10 and a best
  // distance of 12, it stops after ring 3, as 12 is below 20 but not below 10.
  for (int k = 0; k <= rings; ++k) {
    for (int r = hr - k; r <= hr + k; ++r) {
      if (r < 0 || r >= rows_) continue;
      const bool edge_row = r == hr - k || r == hr + k;
      // Top and bottom rows of a ring are walked in full and the rows between only at their two
      // ends, so no bucket is read twice.
      for (int c = hc - k; c <= hc + k; c += edge_row ? 1 : 2 * k) {
        if (c >= 0 && c < cols_)
          for (const std::size_t i : buckets_[static_cast<std::size_t>(r) * cols_ + c]) consider(i);
        if (k == 0) break;
      }
    }
    // Buckets beyond ring k lie at least k bucket widths away; one width of
    // slack keeps rounding at the bucket edges harmless.
    if (best && best_d < (k - 1) * bucket_) break;
  }
  return best;
}

// Appends to out without clearing it.
void StemGrid::near(Point p, double r, std::vector<std::size_t>& out) const {
  out.insert(out.end(), outside_.begin(), outside_.end());
  if (!(r >= 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return;  // nothing can lie within
  // One extra bucket on each side absorbs rounding: from x0 = 0 with buckets of 10, p.x = 25 and r
  // = 7 give columns 0 to 4.
  const double c0 = std::floor((p.x - r - x0_) / bucket_) - 1;
  const double c1 = std::floor((p.x + r - x0_) / bucket_) + 1;
  const double r0 = std::floor((p.y - r - y0_) / bucket_) - 1;
  const double r1 = std::floor((p.y + r - y0_) / bucket_) + 1;
  // Also false for NaN bounds, as in a grid whose rectangle was unusable.
  if (!(c0 <= c1 && r0 <= r1)) return;
  // A block wholly off the grid must leave here, or clamping would turn it into the edge buckets.
  if (c1 < 0 || c0 > cols_ - 1 || r1 < 0 || r0 > rows_ - 1) return;
  const int from_c = static_cast<int>(std::clamp(c0, 0.0, cols_ - 1.0));
  const int to_c = static_cast<int>(std::clamp(c1, 0.0, cols_ - 1.0));
  const int from_r = static_cast<int>(std::clamp(r0, 0.0, rows_ - 1.0));
  const int to_r = static_cast<int>(std::clamp(r1, 0.0, rows_ - 1.0));
  for (int row = from_r; row <= to_r; ++row)
    for (int col = from_c; col <= to_c; ++col) {
      const auto& bucket = buckets_[static_cast<std::size_t>(row) * cols_ + col];
      out.insert(out.end(), bucket.begin(), bucket.end());
    }
}

}  // namespace quillora::flora
