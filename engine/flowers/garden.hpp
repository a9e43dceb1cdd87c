#pragma once
// Garden growth: main stems from the plan's seeds, blooms on branches,
// leaves along the stems, sprays, pockets behind keep-out areas and small
// fill, all steered by the free-space field. A planted garden (stems and
// blooms given by the caller) only grows foliage, sprays and fill around them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flowers/composition.hpp"
#include "flowers/geometry.hpp"
#include "flowers/regions.hpp"
#include "flowers/space_field.hpp"
#include "flowers/species.hpp"

namespace quillora::flora {

class Rng;

struct PlantedStem {
  Polyline line;
  /// [start, end] half-widths.
  std::array<double, 2> widths{0, 0};
};

struct PlantedBloom {
  Point at;
  double radius = 0;
  double facing = 0;
  /// An index into the species list, taken modulo its length.
  std::optional<int> flower;
  std::optional<int> variant;
};

struct PlantedGarden {
  std::vector<PlantedStem> stems;
  std::vector<PlantedBloom> blooms;
};

struct GardenOptions {
  /// Where plants may grow (an empty rectangle until set).
  Region region = rect_region(0, 0, 0, 0);
  std::vector<StemSeed> seeds;
  /// The drawing's "grow" fork.
  Rng* rng = nullptr;
  /// Resolved species (at least one).
  std::vector<FlowerSpecies> species;
  std::optional<PlantedGarden> plant;
  std::vector<std::string> sprays;
  /// The number of the palette's bloom colours.
  int variants = 1;
  double unit = 1;
  double density = 0.85;
  double sway = 1;
  Wrap wrap;
  bool scattered = false;
  bool emblem = false;
  /// True for a point no grown part may hold; empty: nothing is forbidden.
  std::function<bool(Point)> forbid;
  bool tendrils = true;
  double detail = 1;
};

struct GrownGarden {
  std::vector<GardenElement> elements;
  SpaceField field;
};

GrownGarden grow_garden(const GardenOptions& options);

/// The blooms free growth aims at over `area` square units at a count
/// density (`count_density`): about a third of the area covered by blooms
/// of the unit size, at least one.
double free_bloom_count(double area, double unit, double density);

}  // namespace quillora::flora
