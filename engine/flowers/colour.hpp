#pragma once
// Colour worked out in OKLab/OKLCh: conversions, gamut mapping that gives up
// chroma only, mixing, and the 41-step tonal ramp every palette ink becomes.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/result.hpp"

namespace quillora::flora {

/// Red, green, blue in 0..1 (sRGB, or linear where a name says so).
using Rgb = std::array<double, 3>;
/// Lightness 0..1, chroma, hue in degrees.
using Oklch = std::array<double, 3>;

/// "#rrggbb" or "#rgb" (the first "#" removed) → channels in 0..1; anything
/// else fails with "flora: not a hex colour: <text>".
Result<Rgb> parse_hex(std::string_view text);
/// Each channel clamped to 0..1 (NaN as 0), ×255, rounded: "#rrggbb".
std::string to_hex(const Rgb& rgb);

double srgb_to_linear(double c);
double linear_to_srgb(double c);

Oklch to_oklch(const Rgb& rgb);
/// Linear RGB of an OKLCh colour; may lie outside 0..1.
Rgb oklch_to_linear(double l, double c, double h);
/// sRGB in 0..1 keeping lightness and hue: chroma bisected (16 steps) down
/// to the largest that fits when the colour lies outside the gamut.
Rgb gamut_map(double l, double c, double h);

/// L and C linear, hue along the shorter arc.
Result<std::string> mix_oklch(std::string_view a, std::string_view b, double t);
/// L + dL (clamped to 0..1), C × factor, h + dh degrees.
Result<std::string> adjust_oklch(std::string_view colour, double dl, double chroma_factor = 1, double dh = 0);

/// The 41 colours of an ink's ramp, from deep shadow (t = 0) to pale (t = 1).
class TonalRamp {
 public:
  static constexpr int kSteps = 41;
  static Result<TonalRamp> of(std::string_view colour);
  /// The colour of step round(clamp(t, 0, 1)·40).
  const std::string& operator()(double t) const;
  const std::vector<std::string>& steps() const { return steps_; }
  /// The OKLCh each step asked for, before gamut mapping.
  const std::vector<Oklch>& requested() const { return requested_; }

 private:
  std::vector<std::string> steps_;
  std::vector<Oklch> requested_;
};

}  // namespace quillora::flora
