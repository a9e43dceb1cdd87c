#include "flowers/js_number.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quillora::flora {

double js_round(double x) {
  if (!std::isfinite(x)) return x;
  double r = std::floor(x);
  if (x - r >= 0.5) r += 1;  // x − floor(x) is exact for every double
  if (r == 0 && std::signbit(x)) return -0.0;
  return r;
}

double round_to(double x, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return js_round(x * scale) / scale;
}

std::uint32_t to_uint32(double x) {
  if (!std::isfinite(x)) return 0;
  const double t = std::trunc(x);
  double m = std::fmod(t, 4294967296.0);  // exact; |m| < 2³²
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

double js_min(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return NAN;
  if (a == b) return std::signbit(a) ? a : b;  // min(0, −0) is −0
  return a < b ? a : b;
}

double js_max(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return NAN;
  if (a == b) return std::signbit(a) ? b : a;  // max(−0, 0) is 0
  return a > b ? a : b;
}

double positive_mod(double x, double n) {
  double m = std::fmod(x, n);
  if (m < 0) m += n;
  return m;
}

namespace {

/// Integers up to this size are exact and their scaled values lie far apart
/// compared with the spacing of doubles.
constexpr double kExactDigits = 1e15;

/// String(n / 10ⁿ) for an integer n with |n| < 10¹⁵: its digits with a point
/// `decimals` places from the right, trailing fraction zeros dropped. The
/// digits of n read back as the nearest double to n / 10ⁿ, and no decimal of
/// fewer digits lies as near, so these are the shortest round-trip digits.
std::string scaled_integer_text(double n, int decimals) {
  if (n == 0) return "0";
  char digits[24];
  auto v = static_cast<std::uint64_t>(n < 0 ? -n : n);
  int len = 0;
  while (v > 0) {
    digits[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  int drop = 0;  // trailing zeros of the fraction
  while (drop < decimals && digits[drop] == '0') ++drop;
  const int fraction = decimals - drop;
  std::string out;
  out.reserve(static_cast<std::size_t>(len + decimals + 3));
  if (n < 0) out += '-';
  if (len <= decimals) {
    out += "0.";
    out.append(static_cast<std::size_t>(decimals - len), '0');
    for (int i = len - 1; i >= drop; --i) out += digits[i];
    return out;
  }
  for (int i = len - 1; i >= decimals; --i) out += digits[i];
  if (fraction > 0) {
    out += '.';
    for (int i = decimals - 1; i >= drop; --i) out += digits[i];
  }
  return out;
}

}  // namespace

std::string round_to_text(double x, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double scaled = js_round(x * scale);
  if (decimals >= 0 && decimals <= 6 && std::abs(scaled) < kExactDigits) return scaled_integer_text(scaled, decimals);
  return js_number_text(scaled / scale);
}

std::string js_number_text(double x) {
  if (std::isnan(x)) return "NaN";
  if (x == 0) return "0";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  if (std::abs(x) < kExactDigits && std::trunc(x) == x) return scaled_integer_text(x, 0);
  // The shortest precision whose correctly rounded digits read back as x.
  char buf[40];
  int precision = 1;
  for (; precision < 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
  // buf: [-]d[.ddd]e±XX → digits and the decimal exponent n (value = 0.digits × 10ⁿ).
  std::string text(buf);
  std::string out = text[0] == '-' ? "-" : "";
  const std::size_t start = out.size();
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = start; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = static_cast<int>(digits.size());
  const int n = std::atoi(text.c_str() + e + 1) + 1;
  if (k <= n && n <= 21) {
    out += digits + std::string(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
  }
  return out;
}

std::string base36_text(std::uint32_t n) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  do {
    out.insert(out.begin(), digits[n % 36]);
    n /= 36;
  } while (n);
  return out;
}

}  // namespace quillora::flora
