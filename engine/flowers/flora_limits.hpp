#pragma once
// The largest drawing `flora` takes. A caller's records reach counts that
// multiply the work (petals per whorl, whorls, planted blooms, the drawing's
// size against its bloom size); each has a bound far above what the
// program's own styles, gardens and bands use, checked before anything grows.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "flowers/json_reader.hpp"
#include "flowers/palettes.hpp"
#include "flowers/species.hpp"

namespace quillora::flora {

struct FloraLimits {
  /// Each side of the drawing, in drawing units.
  static constexpr double kSide = 20000;
  /// width × height.
  static constexpr double kArea = 100000000;
  /// Whorls of one species.
  static constexpr int kWhorls = 24;
  /// Petals of one species, all its whorls together.
  static constexpr int kPetals = 500;
  /// Veins ("rays") of one petal.
  static constexpr int kRays = 24;
  /// Stamens or florets of one heart.
  static constexpr int kHeart = 1000;
  /// Sepals of one calyx.
  static constexpr int kSepals = 100;
  /// Planted blooms, planted stems and keep-out rectangles.
  static constexpr std::size_t kPlantedBlooms = 10000;
  static constexpr std::size_t kPlantedStems = 20000;
  static constexpr std::size_t kExclude = 1000;
  /// Bloom colours of one palette (each is expanded into a ramp).
  static constexpr std::size_t kBloomColours = 64;
  /// Shapes of one region record (every one is asked about every point),
  /// and points of one polygon.
  static constexpr std::size_t kRegionShapes = 1000;
  static constexpr std::size_t kPolygonPoints = 10000;
  /// Blooms free growth may aim at (set by the region's size against the bloom size).
  static constexpr long long kGrownBlooms = 5000;
  /// Blooms times the petals of the fullest species.
  static constexpr double kPetalsInDrawing = 500000;
};

/// Why a drawing of this size is refused, or nothing.
std::optional<std::string> size_refusal(double width, double height);
/// Why a caller's species record is refused, or nothing.
std::optional<std::string> species_refusal(const FlowerSpecies& species);
/// Why planted lists or keep-out rectangles this long are refused, or nothing.
std::optional<std::string> list_refusal(std::size_t planted_blooms, std::size_t planted_stems, std::size_t exclude);
/// Why a palette record with this many bloom colours is refused, or nothing.
std::optional<std::string> palette_refusal(const FloraPalette& palette);
/// Why a region record is refused for its size, or nothing.
std::optional<std::string> region_refusal(const JsonValue& region);
/// The petals one flower of the species holds at most (all whorls).
double petals_of(const FlowerSpecies& species);
/// Why a drawing of `blooms` blooms (`grown` when free growth aims at them)
/// of these species is refused, or nothing.
std::optional<std::string> bloom_refusal(double blooms, bool grown, const std::vector<FlowerSpecies>& species);

}  // namespace quillora::flora
