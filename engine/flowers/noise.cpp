#include "flowers/noise.hpp"

#include <cmath>
#include <limits>

#include "flowers/js_number.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

constexpr int kLattice = 64;
constexpr double kUndrawn = std::numeric_limits<double>::quiet_NaN();

/// The lattice index of a whole-numbered cell, wrapped into 0..63.
std::size_t wrapped_cell(double cell) {
  // Whole numbers this small convert exactly, and two's complement wraps
  // them as positive_mod does; others take the double route.
  if (std::abs(cell) < 9007199254740992.0)
    return static_cast<std::size_t>(static_cast<long long>(cell) & (kLattice - 1));
  return static_cast<std::size_t>(positive_mod(cell, kLattice));
}

}  // namespace

ValueNoise::ValueNoise(Rng& rng, int octaves) : octaves_(octaves), start_(rng.state()) {
  const int count = (octaves > 0 ? octaves : 0) * kLattice;
  if (octaves_ <= kInlineOctaves) std::fill(inline_.begin(), inline_.begin() + count, kUndrawn);
  else spilled_.assign(static_cast<std::size_t>(count), kUndrawn);
  rng.skip(static_cast<std::uint32_t>(count));
}

double ValueNoise::lattice(std::size_t k) const {
  double& v = octaves_ <= kInlineOctaves ? inline_[k] : spilled_[k];
  if (std::isnan(v)) {
    const double u = Rng::output(start_ + static_cast<std::uint32_t>(k + 1) * Rng::kStep);
    v = 1 * (2 * u - 1);  // jit(1) of draw k
  }
  return v;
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
    const std::size_t table = static_cast<std::size_t>(c) * kLattice;
    const double a = lattice(table + wrapped_cell(cell));
    const double b = lattice(table + wrapped_cell(cell + 1));
    const double g = d * d * (3 - 2 * d);
    sum += amplitude * (a + (b - a) * g);
    amplitudes += amplitude;
    amplitude *= 0.5;
    frequency *= 2;
  }
  return amplitudes > 0 ? sum / amplitudes : 0;
}

}  // namespace quillora::flora
