#pragma once
// Compact SVG path data: a corner-keeping Douglas–Peucker pass, coordinates
// in tenths, relative commands and shorthand curves.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/paint_helpers.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

/// The points that stay within `tolerance` of the path; with keep_corners
/// every vertex turning by more than 0.7 rad stays with both neighbours.
/// Fewer than 5 points, or a tolerance ≤ 0, leave the path as it is.
Polyline simplify_path(const Polyline& points, bool closed, double tolerance, bool keep_corners);

/// A number in tenths as path data writes it: "12.4", ".5", "-.5", "0".
std::string tenths_text(double tenths);

/// simplify_path with its working lists kept from one path to the next.
class PathSimplifier {
 public:
  /// True when the path simplifies, its points then in kept(); false when
  /// simplify_path would return the points as they are.
  bool run(const Polyline& points, bool closed, double tolerance, bool keep_corners);
  const Polyline& kept() const { return kept_; }

 private:
  void mark_corners(const Polyline& pts, bool closed);
  void mark_range(const Polyline& pts, std::size_t first, std::size_t last, double tolerance);

  std::vector<char> keep_;
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
  std::vector<double> headings_;
  Polyline kept_;
};

/// Writes the path data of many subpath lists without allocating for each.
class PathDataEncoder {
 public:
  explicit PathDataEncoder(double tolerance) : tolerance_(tolerance) {}

  /// Appends the "d" text of the subpaths (those with at least 2 points).
  void append(std::string& out, const std::vector<Subpath>& subpaths);

 private:
  double tolerance_;
  PathSimplifier simplifier_;
  std::vector<CubicSegment> segments_;
};

/// The "d" text of the subpaths (those with at least 2 points).
std::string encode_path_data(const std::vector<Subpath>& subpaths, double tolerance);

}  // namespace quillora::flora
