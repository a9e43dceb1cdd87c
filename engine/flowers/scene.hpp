#pragma once
// The vector scene format that materials produce and the canvas drawing and
// the SVG writer consume.

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "flowers/geometry.hpp"

namespace quillora::flora {

struct Subpath {
  Polyline pts;
  bool closed = false;
  /// Drawn as a Catmull-Rom spline through the points, else straight.
  bool smooth = false;
};

struct GradientStop {
  double at = 0;
  std::string color;
  std::optional<double> opacity;
};

struct Gradient {
  enum class Type { Linear, Radial };
  Type type = Type::Linear;
  Point from;  // linear
  Point to;
  Point center;  // radial
  double radius = 0;
  std::vector<GradientStop> stops;
};

/// A colour text or a gradient in drawing coordinates.
using Paint = std::variant<std::string, Gradient>;

struct SceneOp {
  enum class Kind { Fill, Stroke, Group };
  Kind kind = Kind::Fill;
  std::vector<Subpath> subs;  // fill, stroke
  Paint paint;                // fill, stroke
  double width = 0;           // stroke
  /// Stroke cap: "butt" or nothing (round).
  std::optional<std::string> cap;
  std::optional<double> opacity;
  /// "multiply", "screen", "overlay" or "soft-light".
  std::optional<std::string> blend;
  std::vector<SceneOp> ops;  // group
  std::optional<std::vector<Subpath>> clip;
  std::optional<std::array<double, 6>> matrix;

  static SceneOp fill(std::vector<Subpath> subs, Paint paint, std::optional<double> opacity = std::nullopt);
  static SceneOp stroke(std::vector<Subpath> subs, Paint paint, double width,
                        std::optional<double> opacity = std::nullopt);
  static SceneOp group(std::vector<SceneOp> ops);
};

struct FloraScene {
  double width = 0;
  double height = 0;
  std::optional<Paint> background;
  std::vector<SceneOp> ops;
};

}  // namespace quillora::flora
