#pragma once
// The shape subcommands of quillora-flora: flower heads, foliage and sprays,
// and the free-space field, each drawn as a flat debug SVG.

#include <string>
#include <vector>

namespace quillora::flora::cli {

/// Every species (or those after --species) at each tilt of --tilts.
int run_flowers(const std::vector<std::string>& args);
/// The twelve leaf kinds, the nine sprays, wisteria at three angles, a bud,
/// a tendril and a berry twig.
int run_foliage(const std::vector<std::string>& args);
/// A composition's free-space field as a heatmap, with --stamp discs.
int run_field(const std::vector<std::string>& args);

}  // namespace quillora::flora::cli
