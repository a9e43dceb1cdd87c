#pragma once
// Flower species: the built-in table (data/species.json), lookup, crossing
// two species and inventing one. A species says how a head is assembled:
// whorls of petals, a heart and an optional calyx (flower.hpp builds it).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "flowers/outcome.hpp"

namespace quillora::flora {

class Rng;
struct JsonValue;

/// One ring of petals; lengths are relative to the flower radius, angles in degrees.
struct Whorl {
  double count = 5;
  std::string profile = "round";
  double length = 1;
  double width = 0.5;
  /// Angle between the axis and the petal surface at its base and its tip.
  std::array<double, 2> open{70, 90};
  double ruffle = 0.06;
  double cup = 0.1;
  double notch = 0;
  double wrap = 0;
  double turn = 0;
  double shade = 0;
  double rays = 5;
  double jitter = 0.08;
  bool spiral = false;
  std::optional<double> taper;
  /// [amplitude, frequency] of teeth at the tip.
  std::optional<std::array<double, 2>> teeth;
  std::string ink = "bloom";
};

struct Calyx {
  double sepals = 5;
  double length = 0.34;
  double tube = 0.26;
};

struct Heart {
  /// "none", "stamens", "disc" or "column".
  std::string type = "none";
  double count = 0;
  double length = 0;
  double radius = 0;
  double dome = 0.25;
};

struct FlowerSpecies {
  std::string name;
  std::string korean;
  std::string leaf;
  std::array<double, 2> tilt{0, 0};
  std::optional<Calyx> calyx;
  std::vector<Whorl> whorls;
  Heart heart;
};

/// The 22 built-in ids in table order.
const std::vector<std::string>& species_names();
/// The built-in species, in `species_names` order.
const std::vector<FlowerSpecies>& builtin_species();

/// A species id or a caller's own species record.
using SpeciesRef = std::variant<std::string, FlowerSpecies>;

/// A record unchanged, a known id's species, or the failure
/// `flora: unknown species "<id>". Known: rose, camellia, …`.
Outcome<FlowerSpecies> resolve_species(const SpeciesRef& species);

/// n whorls shrinking, thinning, closing and darkening inwards from `base`.
std::vector<Whorl> whorl_series(int n, double count, const Whorl& base, double drop);

/// The dominant whorl (x for t < 0.5, else y) with its sizes, angles and
/// surface shape interpolated by t.
Whorl blend_whorl(const Whorl& x, const Whorl& y, double t);

/// A species between a and b (t = 0: a's whorls, leaf and heart from the
/// dominant parent); named "a×b" unless a name is given.
Outcome<FlowerSpecies> hybrid(const SpeciesRef& a, const SpeciesRef& b, double t = 0.5,
                              std::optional<std::string> name = std::nullopt);

/// A hybrid of two picked built-in species at a random blend.
FlowerSpecies invent_species(Rng& rng);

/// A species record read from JSON as the table writes it (the caller's own
/// records use the same form); a "series" whorl expands into its whorls.
FlowerSpecies species_from_json(std::string_view name, const JsonValue& value);

}  // namespace quillora::flora
