#pragma once
// The named palettes and surfaces (tables in flowers/data), palettes made
// from one colour, and the palette expanded into ramps for the materials.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "flowers/colour.hpp"
#include "flowers/result.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

struct FloraPalette {
  std::vector<std::string> blooms;  // 3 or 4 colours; a part's variant selects one
  std::string leaf;
  std::string stem;
  std::string heart;
  std::string gold;
};

struct FloraSurface {
  std::string name;
  /// The ground's paint; nothing for a transparent drawing.
  std::optional<Paint> background;
  /// A plain colour standing for the surface (knock-outs, for instance).
  std::string base;
};

struct NamedPalette {
  std::string id;
  FloraPalette palette;
};

struct JsonValue;

/// A palette record as the table writes it ({blooms, leaf, stem, heart, gold});
/// missing colours stay empty (and fail when expanded into inks).
FloraPalette palette_from_json(const JsonValue& value);
/// A surface record ({background: colour, gradient or null, base}).
FloraSurface surface_from_json(std::string_view name, const JsonValue& value);

/// The 13 palettes, in table order.
const std::vector<NamedPalette>& palettes();
/// The 9 surfaces, in table order.
const std::vector<FloraSurface>& surfaces();

/// The given colour, a lighter and a darker neighbour, and leaf, stem and
/// heart derived from its hue.
Result<FloraPalette> palette_from(std::string_view colour);

using PaletteValue = std::variant<std::string, FloraPalette>;
using SurfaceValue = std::variant<std::string, FloraSurface>;

/// A record unchanged; "#…" through palette_from; else a table id.
Result<FloraPalette> resolve_palette(const PaletteValue& value);
/// A record unchanged; else a table id.
Result<FloraSurface> resolve_surface(const SurfaceValue& value);

/// A palette with every colour expanded into its tonal ramp.
class PaletteInks {
 public:
  static Result<PaletteInks> of(const FloraPalette& palette);
  /// The ramp of blooms[variant mod count], taken positive.
  const TonalRamp& bloom(int variant) const;
  const TonalRamp& heart() const { return heart_; }
  const TonalRamp& leaf() const { return leaf_; }
  const TonalRamp& stem() const { return stem_; }
  const TonalRamp& gold() const { return gold_; }
  const FloraPalette& raw() const { return raw_; }

 private:
  FloraPalette raw_;
  std::vector<TonalRamp> blooms_;
  TonalRamp heart_, leaf_, stem_, gold_;
};

}  // namespace quillora::flora
