#pragma once
// Smooth one-dimensional value noise over a 64-value lattice per octave.

#include <array>
#include <cstdint>
#include <vector>

namespace quillora::flora {

class Rng;

class ValueNoise {
 public:
  /// Takes 64 lattice values per octave, octave after octave, with jit(1):
  /// the generator moves on past all of them at once, and each value is
  /// drawn when the noise first needs it (most shapes sample a few cells).
  explicit ValueNoise(Rng& rng, int octaves = 2);
  /// Noise in about [−1, 1]; NaN for a non-finite x.
  double operator()(double x) const;

 private:
  /// Lattices of up to this many octaves are kept in place.
  static constexpr int kInlineOctaves = 4;
  int octaves_;
  /// The generator's state before the first lattice draw.
  std::uint32_t start_;
  /// Drawn values, NaN until drawn (a draw is never NaN).
  mutable std::array<double, kInlineOctaves * 64> inline_;
  mutable std::vector<double> spilled_;

  double lattice(std::size_t k) const;
};

}  // namespace quillora::flora
