#include "flowers/js_number.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quillora::flora {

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

std::size_t write_text(char* out, const char* text) {
  std::size_t n = 0;
  while (text[n]) out[n] = text[n], ++n;
  return n;
}

/// String(n / 10ⁿ) for an integer n with |n| < 10¹⁵: its digits with a point
/// `decimals` places from the right, trailing fraction zeros dropped. The
/// digits of n read back as the nearest double to n / 10ⁿ, and no decimal of
/// fewer digits lies as near, so these are the shortest round-trip digits.
std::size_t write_scaled_integer(char* out, double n, int decimals) {
  if (n == 0) return write_text(out, "0");
  char digits[24];  // least significant first
  auto v = static_cast<std::uint64_t>(n < 0 ? -n : n);
  int len = 0;
  while (v > 0) {
    digits[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  int drop = 0;  // trailing zeros of the fraction
  while (drop < decimals && digits[drop] == '0') ++drop;
  char* w = out;
  if (n < 0) *w++ = '-';
  if (len <= decimals) {
    *w++ = '0';
    *w++ = '.';
    for (int i = len; i < decimals; ++i) *w++ = '0';
    for (int i = len - 1; i >= drop; --i) *w++ = digits[i];
    return static_cast<std::size_t>(w - out);
  }
  for (int i = len - 1; i >= decimals; --i) *w++ = digits[i];
  if (decimals > drop) {
    *w++ = '.';
    for (int i = decimals - 1; i >= drop; --i) *w++ = digits[i];
  }
  return static_cast<std::size_t>(w - out);
}

/// String(x) for a finite x that is not a small integer: the shortest
/// precision whose correctly rounded digits read back as x, laid out as
/// JavaScript does (plain up to 21 integer digits, exponent outside 1e-7..1e21).
std::size_t write_shortest(char* out, double x) {
  char buf[40];
  // Found by halving: a precision whose digits read back as x is followed
  // by none that do not (its correctly rounded digits are among the next
  // one's candidates), and 17 always do. Most numbers a drawing's options
  // hold need 15 to 17 digits, which counting up tried one by one.
  int low = 1;
  int high = 17;
  while (low < high) {
    const int mid = (low + high) / 2;
    std::snprintf(buf, sizeof buf, "%.*e", mid - 1, x);
    if (std::strtod(buf, nullptr) == x) high = mid;
    else low = mid + 1;
  }
  const int precision = low;
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
  // buf: [-]d[.ddd]e±XX → digits and the decimal exponent n (value = 0.digits × 10ⁿ).
  const char* p = buf;
  char* w = out;
  if (*p == '-') *w++ = *p++;
  char digits[24];
  int k = 0;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  while (k > 1 && digits[k - 1] == '0') --k;
  const int n = std::atoi(p + 1) + 1;
  const auto put_digits = [&](int from, int to) {
    for (int i = from; i < to; ++i) *w++ = digits[i];
  };
  if (k <= n && n <= 21) {
    put_digits(0, k);
    for (int i = k; i < n; ++i) *w++ = '0';
  } else if (0 < n && n <= 21) {
    put_digits(0, n);
    *w++ = '.';
    put_digits(n, k);
  } else if (-6 < n && n <= 0) {
    *w++ = '0';
    *w++ = '.';
    for (int i = n; i < 0; ++i) *w++ = '0';
    put_digits(0, k);
  } else {
    *w++ = digits[0];
    if (k > 1) {
      *w++ = '.';
      put_digits(1, k);
    }
    *w++ = 'e';
    *w++ = n - 1 >= 0 ? '+' : '-';
    w += std::snprintf(w, 8, "%d", std::abs(n - 1));
  }
  return static_cast<std::size_t>(w - out);
}

}  // namespace

std::size_t write_js_number(char* out, double x) {
  if (std::isnan(x)) return write_text(out, "NaN");
  if (x == 0) return write_text(out, "0");
  if (std::isinf(x)) return write_text(out, x < 0 ? "-Infinity" : "Infinity");
  if (std::abs(x) < kExactDigits && std::trunc(x) == x) return write_scaled_integer(out, x, 0);
  return write_shortest(out, x);
}

std::size_t write_round_to(char* out, double x, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double scaled = js_round(x * scale);
  if (decimals >= 0 && decimals <= 6 && std::abs(scaled) < kExactDigits) return write_scaled_integer(out, scaled, decimals);
  return write_js_number(out, scaled / scale);
}

std::string js_number_text(double x) {
  char buf[kNumberChars];
  return std::string(buf, write_js_number(buf, x));
}

std::string round_to_text(double x, int decimals) {
  char buf[kNumberChars];
  return std::string(buf, write_round_to(buf, x, decimals));
}

void append_js_number_text(std::string& out, double x) {
  char buf[kNumberChars];
  out.append(buf, write_js_number(buf, x));
}

void append_round_to_text(std::string& out, double x, int decimals) {
  char buf[kNumberChars];
  out.append(buf, write_round_to(buf, x, decimals));
}

std::string base36_text(std::uint32_t n) {
  std::string out;
  append_base36_text(out, n);
  return out;
}

void append_base36_text(std::string& out, std::uint32_t n) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char buf[8];  // 36⁷ > 2³²
  char* w = buf + sizeof buf;
  do {
    *--w = digits[n % 36];
    n /= 36;
  } while (n);
  out.append(w, static_cast<std::size_t>(buf + sizeof buf - w));
}

}  // namespace quillora::flora
