#pragma once
// Number semantics of JavaScript, for drawings that must match the
// interface's own arithmetic: rounding, integer conversion and the text a
// number is written as.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillora::flora {

/// Math.round: halves go up, and a value in [−0.5, 0) gives −0. Inline:
/// the SVG writer rounds every coordinate it writes.
inline double js_round(double x) {
  // NaN, ±∞ and magnitudes from 2⁵² on are whole already.
  if (!(std::abs(x) < 4503599627370496.0)) return x;
  double r = static_cast<double>(static_cast<std::int64_t>(x));  // toward zero, exact here
  if (r > x) r -= 1;                                              // floor(x)
  if (x - r >= 0.5) r += 1;  // x − floor(x) is exact for every double
  if (r == 0 && std::signbit(x)) return -0.0;
  return r;
}

/// Math.round(x·10ⁿ)/10ⁿ, the engine's "rounded to n decimals".
double round_to(double x, int decimals);

/// ToUint32: fraction dropped towards zero, wrapped modulo 2³², NaN and ±∞ → 0.
std::uint32_t to_uint32(double x);

/// Math.min / Math.max: a NaN on either side gives NaN.
double js_min(double a, double b);
double js_max(double a, double b);

/// x mod n taken positive (n > 0), as wrapped indexes need.
double positive_mod(double x, double n);

/// The text String(x) gives: shortest round-trip digits, "1e+21", "1e-7",
/// "-0" written as "0", "NaN", "Infinity".
std::string js_number_text(double x);
/// js_number_text(round_to(x, decimals)) for 0 ≤ decimals ≤ 6, written
/// straight from the rounded digits where they are exact (|x·10ⁿ| < 10¹⁵).
std::string round_to_text(double x, int decimals);

/// The number in base 36, lower-case digits (Number#toString(36) of an unsigned integer).
std::string base36_text(std::uint32_t n);

/// Room for any text the writers below produce ("-1.7976931348623157e+308"
/// and "-0.00000123…" are the longest).
constexpr std::size_t kNumberChars = 32;
/// js_number_text and round_to_text written into `out` (kNumberChars long),
/// returning the length: the text of many numbers without an allocation each.
std::size_t write_js_number(char* out, double x);
std::size_t write_round_to(char* out, double x, int decimals);

/// The texts above appended to `out`.
void append_js_number_text(std::string& out, double x);
void append_round_to_text(std::string& out, double x, int decimals);
void append_base36_text(std::string& out, std::uint32_t n);

}  // namespace quillora::flora
