#pragma once
// A small memo for pure functions of a few numbers. The builders ask the same
// profiles and tapers at the same fractions shape after shape (a leaf's
// outline samples, a petal's rib), and each answer costs a pow or a sine of
// the shared math layer. A remembered answer is the very value the function
// gave, so drawings do not change; the memo only forgets (a slot is
// overwritten when another key hashes to it).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillora::flora {

/// Remembers the values of a function of `Arity` numbers in `Slots` slots
/// (a power of two), keyed by the numbers' bits. Keep one per thread
/// (`thread_local`): it starts empty without running any code.
template <class Value, std::size_t Arity, std::size_t Slots = 512>
class NumberMemo {
  static_assert(Slots > 0 && (Slots & (Slots - 1)) == 0, "Slots must be a power of two");

 public:
  using Key = std::array<double, Arity>;

  /// The remembered value for the key, else compute() remembered.
  template <class Compute>
  const Value& get(const Key& key, Compute&& compute) {
    std::array<std::uint64_t, Arity> bits;
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < Arity; ++i) {
      std::memcpy(&bits[i], &key[i], sizeof(double));
      h = (h ^ bits[i]) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    Slot& slot = slots_[static_cast<std::size_t>(h >> 32) & (Slots - 1)];
    if (!slot.filled || slot.bits != bits) {
      slot.value = compute();
      slot.bits = bits;
      slot.filled = true;
    }
    return slot.value;
  }

 private:
  struct Slot {
    std::array<std::uint64_t, Arity> bits;
    Value value;
    bool filled;
  };
  std::array<Slot, Slots> slots_{};
};

}  // namespace quillora::flora
