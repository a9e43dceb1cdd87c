/*
 * Builds each region from bounds and a membership test that captures its inputs by value, so a
 * region does not depend on the lifetime of what it was made from.
 */
#include "flowers/regions.hpp"

namespace quillora::flora {

Region rect_region(double x, double y, double width, double height) {
  const double x1 = x + width;
  const double y1 = y + height;
  return Region({x, y, x1, y1}, [=](double px, double py) { return px >= x && px <= x1 && py >= y && py <= y1; });
}

Region ellipse_region(double cx, double cy, double rx, std::optional<double> ry_given) {
  const double ry = ry_given.value_or(rx);
  return Region({cx - rx, cy - ry, cx + rx, cy + ry}, [=](double px, double py) {
    // Scaled to a unit circle; a zero radius gives infinity or NaN here, so nothing is inside.
    const double u = (px - cx) / rx;
    const double v = (py - cy) / ry;
    return u * u + v * v <= 1;
  });
}

Region polygon_region(const Polyline& points) {
  return Region(bounds_of(points), [points](double px, double py) { return point_in_polygon({px, py}, points); });
}

Region subtract(const Region& region, const std::vector<Region>& holes) {
  return Region(region.bounds(), [region, holes](double px, double py) {
    if (!region.contains(px, py)) return false;
    for (const Region& h : holes)
      if (h.contains(px, py)) return false;
    return true;
  });
}

Region mask(Bounds bounds, Region::Contains contains) { return Region(bounds, std::move(contains)); }

Region keep_out(const Region& region, const std::vector<Rect>& rects, double pad) {
  // Returning the same region, not a wrapped copy, keeps same_as true.
  if (rects.empty()) return region;
  std::vector<Region> holes;
  holes.reserve(rects.size());
  // The pad is added on both sides: x = 10, width 5 and pad 2 block 8 to 17, edges included.
  for (const Rect& r : rects) holes.push_back(rect_region(r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad));
  return subtract(region, holes);
}

}  // namespace quillora::flora
