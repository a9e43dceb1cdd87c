#pragma once
// The seeded generator every random choice of the flower engine comes from,
// and the string hash that turns seeds and fork labels into numbers. A task
// draws only from its own labelled fork, so a new decision in one place never
// shifts the drawing elsewhere.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillora::flora {

/// Two-lane multiplicative hash (cyrb53-like, seed 0) of UTF-16 code units,
/// folded to 32 bits.
std::uint32_t hash_string(std::u16string_view units);
/// The same for UTF-8 text (converted to code units first).
std::uint32_t hash_string(std::string_view utf8);

/// A seed as given: a number or a text.
using Seed = std::variant<double, std::string>;

/// A number's unsigned 32-bit value (ToUint32); a text's `hash_string`.
std::uint32_t seed_value(const Seed& seed);

/// The item `weighted` returns for a draw u in [0, 1): r = u·(sum of the
/// clipped weights), minus each positive weight in order, the first item at
/// which r ≤ 0 (the last positive item when rounding leaves r above 0).
std::optional<std::size_t> weighted_choice(std::size_t size, const std::function<double(std::size_t)>& weight_of,
                                           double u);

class Rng {
 public:
  explicit Rng(std::uint32_t base) : base_(base), state_(base) {}
  explicit Rng(const Seed& seed) : Rng(seed_value(seed)) {}

  std::uint32_t base() const { return base_; }
  std::uint32_t state() const { return state_; }

  /// One Mulberry32 step: a number in [0, 1).
  double next() {
    state_ += kStep;
    return output(state_);
  }
  /// Moves on by n steps without drawing: the next draw is the one `next`
  /// would give after n calls.
  void skip(std::uint32_t n) { state_ += n * kStep; }
  /// The number `next` gives on reaching `state`: draw k after a generator
  /// of state s is output(s + k·kStep), so draws can be taken out of order.
  static double output(std::uint32_t state) {
    std::uint32_t t = state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    t ^= t >> 14;
    return static_cast<double>(t) / 4294967296.0;
  }
  static constexpr std::uint32_t kStep = 0x6D2B79F5u;
  /// A generator seeded by the hash of "<base>/<label>"; draws nothing here.
  Rng fork(std::string_view label) const;
  /// A number label, written as JavaScript writes it ("-1", "0.5").
  Rng fork(double label) const;

  double range(double a, double b) { const double u = next(); return a + (b - a) * u; }
  /// Uniform in [−a, a).
  double jit(double a) { const double u = next(); return a * (2 * u - 1); }
  /// An integer from a to b inclusive.
  double integer(double a, double b);
  bool chance(double p) { return next() < p; }
  /// Index of a uniformly picked element; nothing (and no draw) for size 0.
  std::optional<std::size_t> pick(std::size_t size);
  /// Index of an item picked by weight. Weights are clipped at 0 (NaN counts
  /// as 0); an item of weight 0 is never returned; with no positive weight
  /// nothing is returned and nothing drawn.
  std::optional<std::size_t> weighted(std::size_t size, const std::function<double(std::size_t)>& weight_of);
  /// A standard normal number (Box–Muller, cosine form); always two draws.
  double normal();

 private:
  std::uint32_t base_;
  std::uint32_t state_;
};

}  // namespace quillora::flora
