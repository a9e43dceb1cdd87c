#pragma once
// The free-space field: a grid over a region that knows, for every cell, how
// far the nearest occupied or forbidden place is. Growth puts each bloom into
// the largest free spot and steers stems away from crowding with it.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "flowers/avoid_index.hpp"
#include "flowers/geometry.hpp"
#include "flowers/regions.hpp"

namespace quillora::flora {

/// No field holds more cells than this; a finer cell than fits is made coarser.
inline constexpr double kMaxFieldCells = 1 << 20;

/// Squared distances to the nearest of the values f (the lower envelope of
/// the parabolas (q − v)² + f(v)), in place.
void distance_transform_1d(std::vector<double>& f);

struct Wrap {
  bool x = false;
  bool y = false;
};

class SpaceField {
 public:
  SpaceField(const Region& region, double cell, Wrap wrap = {});

  int cols = 2;
  int rows = 2;
  double cell = 1;
  double x0 = 0;
  double y0 = 0;
  double width = 0;
  double height = 0;
  bool wrap_x = false;
  bool wrap_y = false;
  /// The free distance per cell, −1 outside the region. After the first
  /// stamp or `largest`, change it (and `reach`) only through the methods,
  /// or call `touch` after writing to it.
  std::vector<float> free;
  /// 1 where the cell's centre lies in the region.
  std::vector<std::uint8_t> inside;
  /// Distance to the nearest stem point that can feed a branch (+∞ at first).
  std::vector<float> reach;

  /// Recomputes `free` from `inside` (exact Euclidean distance transform,
  /// measuring across the seams of wrapped directions).
  void init_distances();

  Point wrapped(double x, double y) const;
  /// The cell of the (wrapped) point, or −1 outside the grid or for a non-finite point.
  int index(double x, double y) const;
  /// `free` at the point, or −1 outside the grid.
  double at(double x, double y) const;
  /// Towards more free space; [0, 0] on a plateau.
  Point gradient(double x, double y, std::optional<double> h = std::nullopt) const;
  /// Every cell in the square of half-side r around the point (and its wrapped
  /// copies), with the distance from its centre to the point.
  void for_near(double x, double y, double r, const std::function<void(int, double)>& visit) const;
  /// Marks a disc of radius r·factor as occupied (within `reach` beyond it).
  void stamp_disc(double x, double y, double r, double factor = 0.85, std::optional<double> reach = std::nullopt);
  /// Discs along a line, at least `step` apart and always at the last point.
  void stamp_line(const Polyline& points, double r, std::optional<double> step = std::nullopt);
  void mark_reach(Point p, double r);
  /// Every cell within reach (`largest` no longer limits by reach).
  void open_reach();
  /// Forgets what the field knows about its blocks, after `free` or `reach`
  /// were written directly.
  void touch();
  /// The inside cell with the greatest free distance within the reach limit
  /// and clear of the avoid entries; ties keep the first in reading order.
  std::optional<FieldSpot> largest(double max_reach, const std::vector<FieldSpot>& avoid = {}) const;
  /// The same for an avoid list kept by the caller (made by `avoid_list`).
  std::optional<FieldSpot> largest(double max_reach, const AvoidList& avoid) const;
  /// An empty avoid list bucketed over this field.
  AvoidList avoid_list() const;
  /// The share of inside cells freer than the threshold.
  double emptiness(double threshold) const;

  Point centre_of(int col, int row) const { return {x0 + (col + 0.5) * cell, y0 + (row + 0.5) * cell}; }

 private:
  /// Square blocks of cells with upper bounds of their free values, so that
  /// stamps skip blocks they cannot lower and `largest` scans the most
  /// promising blocks only. Free values only fall between recomputations,
  /// so a bound stays an upper bound until the block is rescanned.
  static constexpr int kBlock = 16;
  int block_cols_ = 1;
  int block_rows_ = 1;
  /// The greatest free value of each block's cells.
  mutable std::vector<float> block_free_;
  /// The greatest free value of each block's inside cells with reach at most `block_reach_`.
  mutable std::vector<float> block_open_;
  /// 1 when a block's bounds must be recomputed.
  mutable std::vector<std::uint8_t> block_stale_;
  /// Per block, an upper bound of the free values of its open cells that
  /// the avoid list of lineage `clear_lineage_` does not cover (+∞: not
  /// known). Adding entries to that list keeps the bounds; a block whose
  /// free or reach values change loses its bound.
  mutable std::vector<float> block_clear_;
  mutable std::uint64_t clear_lineage_ = 0;
  mutable double block_reach_ = 0;
  mutable std::vector<int> block_order_;
  mutable std::vector<std::pair<float, std::size_t>> candidates_;

  /// `largest` with the avoid test covers(cell centre, free value);
  /// `lineage` names the avoid list's lineage when its bounds may be kept, else 0.
  template <class Covers>
  std::optional<FieldSpot> search(double max_reach, Covers covers, std::uint64_t lineage) const;
  void init_blocks();
  void stale_all() const;
  void refresh_block(int b) const;
  /// For the point and its wrapped copies: the point and the clamped cell
  /// ranges [c0, c1] × [r0, r1] within r of it.
  template <class Visit>
  void for_near_ranges(double x, double y, double r, Visit visit) const;
};

}  // namespace quillora::flora
