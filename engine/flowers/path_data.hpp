#pragma once
// Compact SVG path data: a corner-keeping Douglas–Peucker pass, coordinates
// in tenths, relative commands and shorthand curves.

#include <string>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

/// The points that stay within `tolerance` of the path; with keep_corners
/// every vertex turning by more than 0.7 rad stays with both neighbours.
/// Fewer than 5 points, or a tolerance ≤ 0, leave the path as it is.
Polyline simplify_path(const Polyline& points, bool closed, double tolerance, bool keep_corners);

/// A number in tenths as path data writes it: "12.4", ".5", "-.5", "0".
std::string tenths_text(double tenths);

/// The "d" text of the subpaths (those with at least 2 points).
std::string encode_path_data(const std::vector<Subpath>& subpaths, double tolerance);

}  // namespace quillora::flora
