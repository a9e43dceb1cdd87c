#pragma once
// Small painting helpers every material shares: subpaths of a part, its ink
// and base tone, gradients along its axis, and the Catmull-Rom segments both
// outputs draw smooth subpaths with.

#include <string>
#include <utility>
#include <vector>

#include "flowers/palettes.hpp"
#include "flowers/part.hpp"
#include "flowers/random.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

/// What a material's paint operation receives with each part.
struct PaintContext {
  Rng rng;
  const PaletteInks* inks = nullptr;
  double detail = 1;
  /// The surface's base colour.
  std::string surface;
};

/// A list of the one subpath, moved in (a braced list would copy its points).
std::vector<Subpath> single(Subpath subpath);
Subpath closed_path(Polyline points, bool smooth = true);
Subpath open_path(Polyline points, bool smooth = true);
/// Closed, not smooth: one per cluster outline, else the outline.
std::vector<Subpath> part_subpaths(const FlowerPart& part);
/// The outline as a closed smooth subpath.
Subpath smooth_outline(const FlowerPart& part);
/// Florets and anthers.
bool is_tiny(const FlowerPart& part);
/// Open shapes, stems and tendrils.
bool is_line(const FlowerPart& part);
/// The ramp the part's ink names ("bloom" takes its variant).
const TonalRamp& ink_of(const FlowerPart& part, const PaintContext& context);
/// clamp(k − 0.14·shade, 0.02, 0.9) with k by kind.
double base_tone(const FlowerPart& part);
/// Linear from axis base to tip; the last stop's plain colour for an axis
/// shorter than 0.5.
Paint axis_gradient(const FlowerPart& part, const std::vector<std::pair<double, std::string>>& stops);
/// max(0.3, w·lerp(0.7, 1, detail)).
double stroke_width(double w, const PaintContext& context);
/// A ribbon around the polyline, thin at both ends.
Polyline vein_lens(const Polyline& polyline, double w);

struct CubicSegment {
  Point c1;
  Point c2;
  Point end;
};
struct CatmullRom {
  Point start;
  std::vector<CubicSegment> segments;
};
/// The cubic Bézier segments of a subpath's Catmull-Rom spline (closed
/// subpaths wrap; open ones clamp their neighbours).
CatmullRom catmull_rom_segments(const Subpath& subpath);
CatmullRom catmull_rom_segments(const Polyline& points, bool closed);
/// The same segments written into `out` (cleared first), whose room is kept
/// by callers encoding many paths.
void catmull_rom_segments(const Polyline& points, bool closed, std::vector<CubicSegment>& out);

}  // namespace quillora::flora
