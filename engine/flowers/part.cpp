/*
 * Passes a copied part's geometry through a point map; size and widths stay unscaled.
 */
#include "flowers/part.hpp"

namespace quillora::flora {

FlowerPart map_part(const FlowerPart& part, const PointMap& map) {
  FlowerPart out = part;
  out.outline = map(part.outline);
  // The map takes polylines, so it must return at least two points here.
  const Polyline axis = map(Polyline{part.axis[0], part.axis[1]});
  out.axis = {axis.at(0), axis.at(1)};
  if (part.veins)
    for (Polyline& v : *out.veins) v = map(v);
  if (part.rib) out.rib = map(*part.rib);
  if (part.eye) out.eye = map(Polyline{*part.eye}).at(0);
  if (part.cluster)
    for (Polyline& c : *out.cluster) c = map(c);
  return out;
}

}  // namespace quillora::flora
