/*
 * Hashes seeds and fork labels to 32-bit numbers and draws from the generators they start. A fork
 * depends on the parent's base and the label, not on how far the parent has drawn, so forks can be
 * taken in any order. Within one generator the order and number of draws matter: an added draw
 * shifts those after it.
 */
#include "flowers/random.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"
#include "flowers/text_units.hpp"

namespace quillora::flora {

namespace {

/// The hash's two lanes, fed one code unit at a time.
struct TextHash {
  std::uint32_t h1 = 0xDEADBEEFu;
  std::uint32_t h2 = 0x41C6CE57u;

  void add(char16_t c) {
    h1 = (h1 ^ c) * 0x9E3779B1u;
    h2 = (h2 ^ c) * 0x5F356495u;
  }
  /// ASCII bytes are their own code units.
  void add_ascii(std::string_view text) {
    for (const char c : text) add(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  std::uint32_t done() const {
    const std::uint32_t a = ((h1 ^ (h1 >> 16)) * 0x85EBCA6Bu) ^ ((h2 ^ (h2 >> 13)) * 0xC2B2AE35u);
    const std::uint32_t b = ((h2 ^ (h2 >> 16)) * 0x85EBCA6Bu) ^ ((a ^ (a >> 13)) * 0xC2B2AE35u);
    return a ^ b;
  }
};

bool ascii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::uint32_t hash_string(std::u16string_view units) {
  TextHash h;
  for (const char16_t c : units) h.add(c);
  return h.done();
}

std::uint32_t hash_string(std::string_view utf8) {
  if (!ascii(utf8)) return hash_string(std::u16string_view(utf16_units(utf8)));
  TextHash h;
  h.add_ascii(utf8);
  return h.done();
}

std::uint32_t seed_value(const Seed& seed) {
  // A number is not hashed: 7 starts from base 7, while the text "7" starts from its hash.
  if (const double* n = std::get_if<double>(&seed)) return to_uint32(*n);
  return hash_string(std::string_view(std::get<std::string>(seed)));
}

Rng Rng::fork(std::string_view label) const {
  // The hash of "<base>/<label>", fed piece by piece.
  if (!ascii(label)) return Rng(hash_string(std::string_view(std::to_string(base_) + '/' + std::string(label))));
  char digits[10];
  int n = 0;
  // Digits come out last first, so 405 is stored as 5, 0, 4 and fed from the back; the n == 0 test
  // makes base 0 give "0". Ten places hold the largest base, 4294967295.
  for (std::uint32_t b = base_; n == 0 || b > 0; b /= 10) digits[n++] = static_cast<char>('0' + b % 10);
  TextHash h;
  while (n > 0) h.add(static_cast<char16_t>(digits[--n]));
  h.add(u'/');
  h.add_ascii(label);
  return Rng(h.done());
}

Rng Rng::fork(double label) const { return fork(std::string_view(js_number_text(label))); }

double Rng::integer(double a, double b) {
  const double u = next();
  // u stays below 1, so b is the top value: from 2 to 5, u = 0.5 gives 2 + floor(4 · 0.5) = 4.
  return a + std::floor((b - a + 1) * u);
}

std::optional<std::size_t> Rng::pick(std::size_t size) {
  if (size == 0) return std::nullopt;
  const double u = next();
  return static_cast<std::size_t>(std::floor(u * static_cast<double>(size)));
}

namespace {
double clipped_weight(const std::function<double(std::size_t)>& weight_of, std::size_t i) {
  const double w = weight_of(i);
  return w > 0 ? w : 0.0;  // NaN counts as 0
}
double weight_sum(std::size_t size, const std::function<double(std::size_t)>& weight_of) {
  double sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += clipped_weight(weight_of, i);
  return sum;
}
}  // namespace

std::optional<std::size_t> weighted_choice(std::size_t size, const std::function<double(std::size_t)>& weight_of,
                                           double u) {
  // With weights 1, 0, 3 and u = 0.5, r starts at 2, falls to 1, skips the zero and reaches -2 at
  // index 2.
  double r = u * weight_sum(size, weight_of);
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < size; ++i) {
    const double w = clipped_weight(weight_of, i);
    if (w == 0) continue;  // a weightless item is never chosen, even when r starts at 0
    last = i;
    r -= w;
    if (r <= 0) return i;
  }
  return last;
}

std::optional<std::size_t> Rng::weighted(std::size_t size, const std::function<double(std::size_t)>& weight_of) {
  // weighted_choice asks weight_of again for the sum and the walk, so it must give the same answer
  // for an index each time.
  if (!(weight_sum(size, weight_of) > 0)) return std::nullopt;
  const double u = next();
  return weighted_choice(size, weight_of, u);
}

double Rng::normal() {
  const double first = next();
  // next() can return 0, whose logarithm is infinite; this floor keeps the result finite, within
  // about 7.4 of zero.
  const double u1 = first > 1e-12 ? first : 1e-12;
  const double u2 = next();
  return std::sqrt(-2 * fm::log(u1)) * fm::cos(2 * std::numbers::pi * u2);
}

}  // namespace quillora::flora
