#pragma once
// Checks on built parts shared by the flower tests.

#include <cmath>
#include <string>
#include <vector>

#include "flowers/part.hpp"

namespace quillora::flora::testing {

inline bool finite_points(const Polyline& points) {
  for (const Point& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

/// Every point a part carries (outline, axis, veins, rib, eye, cluster) and its numbers are finite.
inline bool finite_part(const FlowerPart& part) {
  if (!finite_points(part.outline) || !finite_points({part.axis[0], part.axis[1]})) return false;
  if (!std::isfinite(part.size) || !std::isfinite(part.shade)) return false;
  if (part.veins)
    for (const Polyline& v : *part.veins)
      if (!finite_points(v)) return false;
  if (part.rib && !finite_points(*part.rib)) return false;
  if (part.eye && !finite_points({*part.eye})) return false;
  if (part.cluster)
    for (const Polyline& c : *part.cluster)
      if (!finite_points(c)) return false;
  return true;
}

inline int count_kind(const std::vector<FlowerPart>& parts, const std::string& kind) {
  int n = 0;
  for (const FlowerPart& p : parts) n += p.kind == kind ? 1 : 0;
  return n;
}

/// Same kinds and the same outlines, point for point.
inline bool same_geometry(const std::vector<FlowerPart>& a, const std::vector<FlowerPart>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].outline != b[i].outline) return false;
  return true;
}

}  // namespace quillora::flora::testing
