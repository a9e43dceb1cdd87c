#pragma once
// Stem points bucketed over the field, for the nearest stem point to a spot
// and the stem points around a branch's target.

#include <cstddef>
#include <optional>
#include <vector>

#include "flowers/geometry.hpp"

namespace quillora::flora {

class StemGrid {
 public:
  /// Buckets of `bucket` units over the rectangle from (x0, y0), width × height.
  StemGrid(double x0, double y0, double width, double height, double bucket);

  /// Files point `index` (indexes are added in increasing order).
  void add(std::size_t index, Point p);
  /// The nearest of the points (the lowest index among equals), or nothing without points.
  std::optional<std::size_t> nearest(const std::vector<Point>& points, Point p) const;
  /// Every point index that may lie within r of p (a superset), in no particular order.
  void near(Point p, double r, std::vector<std::size_t>& out) const;

 private:
  double x0_, y0_, bucket_;
  int cols_ = 1;
  int rows_ = 1;
  std::vector<std::vector<std::size_t>> buckets_;
  /// Points outside the rectangle (or not finite).
  std::vector<std::size_t> outside_;

  /// The bucket of a point, or −1 outside the rectangle.
  int bucket_of(Point p) const;
};

}  // namespace quillora::flora
