#pragma once
// Sprays: the filler plants of a garden (cymes, umbels, baby's-breath,
// lavender and wheat ears, wisteria, hydrangea, berry twigs, fern fronds).
// Their names and florets come from data/sprays.json.

#include <string>
#include <string_view>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/part.hpp"
#include "flowers/species.hpp"

namespace quillora::flora {

class Rng;

/// The nine spray ids in table order.
const std::vector<std::string>& spray_names();
/// How many of `spray_names` a drawing uses by default (the first ones).
int default_spray_count();

/// The small species record of a spray floret: "fivePetalFloret",
/// "fourPetalFloret" or "peaFloret" (an unknown id gives the first).
const FlowerSpecies& spray_floret(std::string_view id);

/// The parts of a floret head at detail 0.4.
std::vector<FlowerPart> small_flower(const FlowerSpecies& floret, Rng& rng, Point centre, double radius, double facing,
                                     double tilt, int variant);

/// One spray's parts in drawing order (stems before what sits on them); an
/// id outside `spray_names` draws a fern frond.
std::vector<FlowerPart> build_spray(std::string_view kind, Rng& rng, Point base, double angle, double size, int variant);

}  // namespace quillora::flora
