#pragma once
// Compositions: where plants may grow, where the main stems start and
// whether the grown picture repeats (radial symmetry, wrapping); and the
// replication of grown elements that follows from it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/outcome.hpp"
#include "flowers/part.hpp"
#include "flowers/regions.hpp"

namespace quillora::flora {

class Rng;

struct StemSeed {
  Point at;
  double heading = 0;
  /// The stem's maximum length as a fraction of the region's longer side.
  double length = 1;
  /// The stem ends in a bloom.
  bool crown = false;
};

struct RadialSymmetry {
  int count = 1;
  Point center;
};

struct CompositionPlan {
  Region region;
  std::vector<StemSeed> seeds;
  bool wrap_x = false;
  bool wrap_y = false;
  std::optional<RadialSymmetry> symmetry;
  double scale = 1;
  double density = 1;
  /// A single centred emblem instead of a garden.
  bool emblem = false;
  /// Blooms need not hang on stems; no leaves or fill.
  bool scattered = false;
};

struct CompositionOptions {
  double width = 0;
  double height = 0;
  /// The drawing's "plan" fork; only "panel", "rosette" and "tile" draw.
  Rng* rng = nullptr;
  std::vector<Rect> exclude;
  double pad = 0;
  std::optional<double> thickness;
};

/// The sixteen ids in the order they are documented.
const std::vector<std::string>& composition_names();

/// The plan of a composition, or `flora: unknown composition "<id>". Known: …`.
Outcome<CompositionPlan> plan_composition(std::string_view id, const CompositionOptions& options);

/// One grown thing of a garden (a stem, bloom, leaf, spray, bud or tendril).
struct GardenElement {
  int id = 0;
  std::string type;
  int layer = 0;
  std::vector<FlowerPart> parts;
  int born = 0;
  int parent = -1;
  /// The point it grows from (the growth animation scales about it).
  Point origin;
};

struct ElementCopy {
  GardenElement e;
  int copy = 0;
};

/// Every element with the copies its plan's symmetry or wrapping asks for;
/// copy 0 is the element itself.
std::vector<ElementCopy> replicate_elements(std::vector<GardenElement> elements, const CompositionPlan& plan,
                                            double width, double height);

}  // namespace quillora::flora
