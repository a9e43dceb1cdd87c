#pragma once
// Regions: where plants may grow. A region is an immutable value (bounds and
// a membership test); combining regions makes new ones that ask the old.

#include <functional>
#include <memory>
#include <vector>

#include "flowers/geometry.hpp"

namespace quillora::flora {

/// A rectangle {x, y, width, height} (keep-out areas).
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class Region {
 public:
  using Contains = std::function<bool(double, double)>;
  Region(Bounds bounds, Contains contains)
      : impl_(std::make_shared<const Impl>(Impl{bounds, std::move(contains)})) {}

  const Bounds& bounds() const { return impl_->bounds; }
  bool contains(double x, double y) const { return impl_->contains(x, y); }
  /// True when both are the very same region value.
  bool same_as(const Region& other) const { return impl_ == other.impl_; }

 private:
  struct Impl {
    Bounds bounds;
    Contains contains;
  };
  std::shared_ptr<const Impl> impl_;
};

/// Edges included.
Region rect_region(double x, double y, double width, double height);
/// Boundary included.
Region ellipse_region(double cx, double cy, double rx, std::optional<double> ry = std::nullopt);
/// Even–odd rule.
Region polygon_region(const Polyline& points);
/// The bounds of `region`; a point inside it and in no hole.
Region subtract(const Region& region, const std::vector<Region>& holes);
Region mask(Bounds bounds, Region::Contains contains);
/// `region` itself for no rectangles, else minus each rectangle grown by pad.
Region keep_out(const Region& region, const std::vector<Rect>& rects, double pad = 0);

}  // namespace quillora::flora
