/*
 * Answers whether a point is covered by one of a changing set of discs, using two grids of linked
 * lists that hold indices into one entry array. Adding files an entry under its centre and under
 * the buckets its radius reaches; a query reads one disc bucket, then the centre buckets within
 * its own reach. Forgetting only marks an entry dead, so the indices in the buckets stay valid
 * until the list is cleared. Without a usable grid, queries walk the entries.
 */
#include "flowers/avoid_index.hpp"

#include <algorithm>
#include <cmath>

namespace quillora::flora {

std::uint64_t AvoidList::Lineage::next() {
  thread_local std::uint64_t last = 0;
  return ++last;  // never 0, which names no list
}

AvoidList::AvoidList(double x0, double y0, double bucket, int cols, int rows)
    : x0_(x0), y0_(y0), bucket_(bucket), cols_(std::max(cols, 1)), rows_(std::max(rows, 1)) {
  // When this is false the bucket heads stay empty, so no bucket may be indexed; the other methods
  // test it first.
  grid_ = bucket > 0 && std::isfinite(bucket) && std::isfinite(x0) && std::isfinite(y0);
  if (!grid_) return;
  centres_.reset(static_cast<std::size_t>(cols_) * rows_);
  discs_.reset(static_cast<std::size_t>(cols_) * rows_);
}

AvoidList::AvoidList(const std::vector<FieldSpot>& spots, double x0, double y0, double bucket, int cols, int rows)
    : AvoidList(x0, y0, bucket, cols, rows) {
  spots_.reserve(spots.size());
  dead_.reserve(spots.size());
  if (grid_) {
    centres_.entry.reserve(spots.size());
    centres_.next.reserve(spots.size());
  }
  for (const FieldSpot& s : spots) add(s);
}

void AvoidList::Buckets::reset(std::size_t buckets) {
  head.assign(buckets, -1);
  entry.clear();
  next.clear();
}

void AvoidList::Buckets::push(std::size_t bucket, int k) {
  // The new link goes to the front of the chain: pushing entries 4 and then 7 into an empty bucket
  // leaves the head at 7's link, which leads to 4's, which ends in -1.
  entry.push_back(k);
  next.push_back(head[bucket]);
  head[bucket] = static_cast<int>(entry.size()) - 1;
}

inline int AvoidList::col_of(double x) const {
  // Positions outside the field fall into the edge columns: with x0_ = 0, bucket_ = 10 and 5
  // columns, x = -3 gives 0 and x = 72 gives 4. The clamp comes before the cast because converting
  // a double too large for int is undefined.
  return static_cast<int>(std::clamp(std::floor((x - x0_) / bucket_), 0.0, cols_ - 1.0));
}

inline int AvoidList::row_of(double y) const {
  return static_cast<int>(std::clamp(std::floor((y - y0_) / bucket_), 0.0, rows_ - 1.0));
}

void AvoidList::add(const FieldSpot& b) {
  const int k = static_cast<int>(spots_.size());
  spots_.push_back(b);
  dead_.push_back(0);
  ++alive_;
  if (!grid_) return;
  if (!std::isfinite(b.x) || !std::isfinite(b.y)) return;  // its distance is NaN: it never covers
  centres_.push(static_cast<std::size_t>(row_of(b.y)) * cols_ + col_of(b.x), k);
  if (!(b.r > 0)) return;  // no cell lies nearer than 0
  // Only positive infinity gets here as a non-finite radius, and such a disc is filed in every
  // bucket.
  const bool all = !std::isfinite(b.r);
  const double r = b.r + slack(b.x, b.y, b.r);
  const int c0 = all ? 0 : col_of(b.x - r);
  const int c1 = all ? cols_ - 1 : col_of(b.x + r);
  const int r0 = all ? 0 : row_of(b.y - r);
  const int r1 = all ? rows_ - 1 : row_of(b.y + r);
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col) discs_.push(static_cast<std::size_t>(row) * cols_ + col, k);
}

void AvoidList::forget_near(Point p, double r) {
  for (std::size_t k = 0; k < spots_.size(); ++k)
    if (!dead_[k] && dist({spots_[k].x, spots_[k].y}, p) < r) {
      dead_[k] = 1;
      --alive_;
      lineage_.renew();
    }
}

void AvoidList::clear() {
  lineage_.renew();
  spots_.clear();
  dead_.clear();
  alive_ = 0;
  if (!grid_) return;
  centres_.reset(centres_.head.size());
  discs_.reset(discs_.head.size());
}

std::vector<FieldSpot> AvoidList::entries() const {
  std::vector<FieldSpot> out;
  for (std::size_t k = 0; k < spots_.size(); ++k)
    if (!dead_[k]) out.push_back(spots_[k]);
  return out;
}

double AvoidList::slack(double x, double y, double r) {
  // Rounding in the bucket arithmetic and in the distance stays far below this.
  return 1e-9 * (std::abs(x) + std::abs(y) + std::abs(r) + 1);
}

inline bool AvoidList::near(int k, Point c, double f) const {
  const FieldSpot& b = spots_[static_cast<std::size_t>(k)];
  if (dead_[static_cast<std::size_t>(k)]) return false;
  // d < js_max(b.r, 0.8·f), spelt out: false when either is NaN, else
  // nearer than the larger.
  const double reach = 0.8 * f;
  if (std::isnan(b.r) || std::isnan(reach)) return false;
  const double d = dist(c, {b.x, b.y});
  return d < b.r || d < reach;
}

bool AvoidList::any_near(const Buckets& lists, std::size_t bucket, Point c, double f) const {
  for (int link = lists.head[bucket]; link >= 0; link = lists.next[static_cast<std::size_t>(link)])
    if (near(lists.entry[static_cast<std::size_t>(link)], c, f)) return true;
  return false;
}

bool AvoidList::covers(Point c, double f) const {
  if (alive_ == 0) return false;
  if (!grid_) {
    for (std::size_t k = 0; k < spots_.size(); ++k)
      if (near(static_cast<int>(k), c, f)) return true;
    return false;
  }
  // Entries whose own radius reaches the cell's bucket.
  if (any_near(discs_, static_cast<std::size_t>(row_of(c.y)) * cols_ + col_of(c.x), c, f)) return true;
  // Entries within 0.8·f of the cell: from the buckets around it, or from
  // the list itself when that is shorter.
  const double reach = 0.8 * f;
  // The disc bucket has already settled the entries that cover by their own radius, so without a
  // positive reach nothing is left to find.
  if (!(reach > 0)) return false;
  const bool all = !std::isfinite(reach);
  const double r = reach + slack(c.x, c.y, reach);
  // Clamping keeps order, so a centre between c.x - r and c.x + r lies in columns c0 to c1 even if
  // either was pulled in from outside the field.
  const int c0 = all ? 0 : col_of(c.x - r);
  const int c1 = all ? cols_ - 1 : col_of(c.x + r);
  const int r0 = all ? 0 : row_of(c.y - r);
  const int r1 = all ? rows_ - 1 : row_of(c.y + r);
  // A reach over 6 × 6 buckets with 20 live entries takes the plain walk, since 36 > 20.
  if (static_cast<double>(c1 - c0 + 1) * (r1 - r0 + 1) > static_cast<double>(alive_)) {
    for (std::size_t k = 0; k < spots_.size(); ++k)
      if (near(static_cast<int>(k), c, f)) return true;
    return false;
  }
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col)
      if (any_near(centres_, static_cast<std::size_t>(row) * cols_ + col, c, f)) return true;
  return false;
}

}  // namespace quillora::flora
