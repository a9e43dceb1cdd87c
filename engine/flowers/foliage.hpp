#pragma once
// The rest of a plant around its flower heads: leaves of twelve kinds, buds
// with their sepals, coiling tendrils, berries and tapered stems. Pure
// functions of their arguments and the generator they are given.

#include <string_view>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/part.hpp"

namespace quillora::flora {

class Rng;

/// Half-width factor of a simple leaf kind at fraction t of the midrib
/// (`phase` shifts the lobes of "lobed"); an unknown kind is ovate.
double leaf_profile(std::string_view kind, double t, double phase);

/// n + 1 points at equal fractions of the length.
Polyline resample_polyline(const Polyline& points, int n);

FlowerPart build_leaf(Rng& rng, Point base, double angle, double length, std::string_view kind,
                      double width_ratio = 0.26, int variant = 0);
/// One leaf of the given kind, pinnate, palmate or three-part as the kind asks.
std::vector<FlowerPart> build_foliage(Rng& rng, Point base, double angle, double size, std::string_view kind,
                                      bool compound = false);
FlowerPart build_palmate_leaf(Rng& rng, Point base, double angle, double length, std::string_view kind);
/// [rachis, leaflets…].
std::vector<FlowerPart> build_pinnate(Rng& rng, Point base, double angle, double length, std::string_view kind);
/// [stalk, four side leaflets, terminal leaflet].
std::vector<FlowerPart> build_trifoliate(Rng& rng, Point base, double angle, double length);
/// [bud, sepal, sepal].
std::vector<FlowerPart> build_bud(Rng& rng, Point base, double angle, double size, int variant);
FlowerPart build_tendril(Rng& rng, Point base, double angle, double size);
FlowerPart build_berry(Point centre, double radius, int variant);

/// A stem ribbon tapering linearly from w0 to w1 along the spine.
FlowerPart stem_part(const Polyline& spine, double w0, double w1);
/// The rachis of a compound leaf: w down to 0.35·w.
FlowerPart rachis_part(const Polyline& spine, double w);
/// A spray's stem: w down to 0.4·w.
FlowerPart spray_stem_part(const Polyline& spine, double w);

}  // namespace quillora::flora
