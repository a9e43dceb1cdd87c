#include "flowers/noise.hpp"

#include <cmath>

#include "flowers/js_number.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {
constexpr int kLattice = 64;
}

ValueNoise::ValueNoise(Rng& rng, int octaves) : octaves_(octaves) {
  lattice_.reserve(static_cast<std::size_t>(octaves > 0 ? octaves : 0) * kLattice);
  for (int c = 0; c < octaves; ++c)
    for (int i = 0; i < kLattice; ++i) {
      const double v = rng.jit(1);
      lattice_.push_back(v);
    }
}

double ValueNoise::operator()(double x) const {
  if (!std::isfinite(x)) return NAN;
  double sum = 0;
  double amplitudes = 0;
  double amplitude = 1;
  double frequency = 1;
  for (int c = 0; c < octaves_; ++c) {
    const double f = x * frequency + 7.3 * c;
    const double cell = std::floor(f);
    const double d = f - cell;
    // Wrapped while still a double, so no out-of-range value becomes an index.
    const auto i0 = static_cast<std::size_t>(positive_mod(cell, kLattice));
    const auto i1 = static_cast<std::size_t>(positive_mod(cell + 1, kLattice));
    const double* table = lattice_.data() + static_cast<std::size_t>(c) * kLattice;
    const double g = d * d * (3 - 2 * d);
    sum += amplitude * (table[i0] + (table[i1] - table[i0]) * g);
    amplitudes += amplitude;
    amplitude *= 0.5;
    frequency *= 2;
  }
  return amplitudes > 0 ? sum / amplitudes : 0;
}

}  // namespace quillora::flora
