#pragma once
// Smooth one-dimensional value noise over a 64-value lattice per octave.

#include <vector>

namespace quillora::flora {

class Rng;

class ValueNoise {
 public:
  /// Draws 64 lattice values per octave, octave after octave, with jit(1).
  explicit ValueNoise(Rng& rng, int octaves = 2);
  /// Noise in about [−1, 1]; NaN for a non-finite x.
  double operator()(double x) const;

 private:
  int octaves_;
  std::vector<double> lattice_;
};

}  // namespace quillora::flora
