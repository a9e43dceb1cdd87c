#pragma once
// Flower heads: every petal is a small curved surface in flower space,
// projected with the head's tilt and facing and ordered by depth, so one
// species reads right face on, from the side and from behind.

#include <functional>
#include <string_view>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/part.hpp"
#include "flowers/species.hpp"

namespace quillora::flora {

class Rng;

/// Half-width factor of a petal profile at fraction t of its length (0 outside (0, 1)).
double petal_half_width(std::string_view profile, double t);

struct Projected {
  Point p;
  /// Larger is nearer the viewer.
  double depth = 0;
};

/// Flower space (x, y in the face plane, z along the axis towards the viewer)
/// to the drawing, for a head tilted by `tilt` radians towards `facing`.
class TiltProjector {
 public:
  TiltProjector(Point centre, double tilt, double facing);
  Projected operator()(double x, double y, double z) const;

 private:
  Point centre_;
  double c_, s_, a_, r_;
};

struct DepthPart {
  FlowerPart part;
  double depth = 0;
};

DepthPart build_petal(const Whorl& whorl, Rng& rng, double radius, double angle, const TiltProjector& project,
                      double lift, int variant, double base_offset, Point eye, double tilt);

std::vector<DepthPart> build_heart(const Heart& heart, Rng& rng, double radius, const TiltProjector& project,
                                   int variant);

struct Flower {
  /// Drawing order, farthest first.
  std::vector<FlowerPart> parts;
  /// Where a stem joins the head.
  Point anchor;
};

/// Where a stem joins a head (`tilt` in degrees): below the calyx tube of a
/// tilted head, the centre of a face-on one. The anchor `build_flower` gives.
Point flower_anchor(const FlowerSpecies& species, Point centre, double radius, double facing, double tilt);

/// `tilt` in degrees; below detail 0.5 whorls of more than 12 petals keep 60 %.
Flower build_flower(const FlowerSpecies& species, Rng& rng, Point centre, double radius, double facing, double tilt,
                    int variant, double detail = 1);

}  // namespace quillora::flora
