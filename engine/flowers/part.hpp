#pragma once
// FlowerPart: one drawable shape of a plant, as every builder makes it and
// every material paints it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flowers/geometry.hpp"

namespace quillora::flora {

struct FlowerPart {
  /// "petal", "sepal", "filament", "anther", "disc", "floret", "leaf", "bud",
  /// "stem", "tendril" or "berry".
  std::string kind;
  Polyline outline;
  /// [base, tip]: gradients and hatching run along it.
  std::array<Point, 2> axis{};
  double size = 0;
  /// The palette ramp: "bloom", "heart", "leaf", "stem" or "gold".
  std::string ink;
  int variant = 0;
  /// Tone offset: positive darker, negative lighter.
  double shade = 0;
  std::optional<std::vector<Polyline>> veins;
  std::optional<Polyline> rib;
  std::optional<Point> eye;
  /// Small outlines drawn together as this one shape; `outline` holds the first.
  std::optional<std::vector<Polyline>> cluster;
  bool open = false;
  /// [start, end] half-widths of a tapered ribbon.
  std::optional<std::array<double, 2>> widths;
};

using PointMap = std::function<Polyline(const Polyline&)>;

/// A copy with outline, axis, veins, rib, eye and cluster passed through `map`.
FlowerPart map_part(const FlowerPart& part, const PointMap& map);

}  // namespace quillora::flora
