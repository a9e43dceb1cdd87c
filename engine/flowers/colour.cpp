/*
 * Turns hex colours into lightness, chroma and hue, changes them there and writes them back as
 * hex. Mixing, adjusting and the ramp share one path: parse_hex, to_oklch, some arithmetic,
 * gamut_map, to_hex. A text that does not parse ends the path at once, and its error is passed on
 * unchanged. The ramp is worked out once when it is built, so reading a colour from it is just an
 * index lookup.
 */
#include "flowers/colour.hpp"

#include <cmath>

#include "flowers/fm.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

// Gives -1 for a character that is no hex digit; parse_hex tests for that before it computes with
// the values.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr double kDegree = kPi / 180;

// The 0.0001 of slack keeps rounding noise at the gamut's edge from costing chroma. The negated
// test makes NaN count as outside.
bool in_gamut(const Rgb& lin) {
  for (const double v : lin)
    if (!(v >= -0.0001 && v <= 1.0001)) return false;
  return true;
}

struct Anchor {
  double t, l, c, shift;
};
// Must ascend in t from 0 to 1: the ramp interpolates between neighbours and divides by their
// difference in t.
constexpr Anchor kAnchors[6] = {{0, 0.25, 0.105, 6},  {0.18, 0.35, 0.15, 3}, {0.38, 0.47, 0.175, 0},
                                {0.58, 0.6, 0.145, -3}, {0.8, 0.77, 0.08, -6}, {1, 0.93, 0.03, -8}};

}  // namespace

Result<Rgb> parse_hex(std::string_view text) {
  std::string digits(text);
  // A second "#" stays in the text and fails the digit test below.
  if (const auto hash = digits.find('#'); hash != std::string::npos) digits.erase(hash, 1);
  // Doubles each digit of the short form, so "f80" becomes "ff8800".
  if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  bool ok = digits.size() == 6;
  for (const char c : digits) ok = ok && hex_digit(c) >= 0;
  if (!ok) return Result<Rgb>::fail("flora: not a hex colour: " + std::string(text));
  Rgb rgb{};
  // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
  for (int i = 0; i < 3; ++i) rgb[i] = (hex_digit(digits[2 * i]) * 16 + hex_digit(digits[2 * i + 1])) / 255.0;
  return Result<Rgb>::ok(rgb);
}

std::string to_hex(const Rgb& rgb) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "#";
  for (const double v : rgb) {
    // NaN is replaced here because converting it to an integer below would be undefined.
    const double c = std::isnan(v) ? 0 : clamp(v, 0, 1);
    // n lies in 0..255, so both digit indexes stay in 0..15: a channel of 0.2 gives 51, written
    // "33".
    const int n = static_cast<int>(js_round(c * 255));
    out += digits[n / 16];
    out += digits[n % 16];
  }
  return out;
}

double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : fm::pow((c + 0.055) / 1.055, 2.4); }

double linear_to_srgb(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * fm::pow(c, 1 / 2.4) - 0.055; }

// The hue comes from atan2 and may be negative. For greys both colour axes are near 0, so their
// hue is little more than rounding noise.
Oklch to_oklch(const Rgb& rgb) {
  const double r = srgb_to_linear(rgb[0]);
  const double g = srgb_to_linear(rgb[1]);
  const double b = srgb_to_linear(rgb[2]);
  const double l = fm::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = fm::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = fm::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  const double lightness = 0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s;
  const double a = 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s;
  const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s;
  return {lightness, std::sqrt(a * a + bb * bb), fm::atan2(bb, a) / kDegree};
}

// Undoes to_oklch: polar back to the two colour axes, then cubes where that took cube roots.
Rgb oklch_to_linear(double lightness, double chroma, double hue) {
  const double a = chroma * fm::cos(hue * kDegree);
  const double b = chroma * fm::sin(hue * kDegree);
  const double l0 = lightness + 0.3963377774 * a + 0.2158037573 * b;
  const double m0 = lightness - 0.1055613458 * a - 0.0638541728 * b;
  const double s0 = lightness - 0.0894841775 * a - 1.291485548 * b;
  const double l = l0 * l0 * l0;
  const double m = m0 * m0 * m0;
  const double s = s0 * s0 * s0;
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s};
}

Rgb gamut_map(double lightness, double chroma, double hue) {
  Rgb lin = oklch_to_linear(lightness, chroma, hue);
  if (!in_gamut(lin)) {
    double lo = 0;
    double hi = chroma;
    double best = 0;
    // Bisection keeps lo at a chroma that fits (or 0) and hi at one that does not. If nothing
    // fits, best stays 0 and the final clamp does the rest.
    for (int i = 0; i < 16; ++i) {
      const double mid = (lo + hi) / 2;
      if (in_gamut(oklch_to_linear(lightness, mid, hue))) {
        best = mid;
        lo = mid;
      } else {
        hi = mid;
      }
    }
    // Worked out again from best, since the last chroma tried may have been outside.
    lin = oklch_to_linear(lightness, best, hue);
  }
  Rgb out{};
  for (int i = 0; i < 3; ++i) out[i] = linear_to_srgb(clamp(lin[i], 0, 1));
  return out;
}

Result<std::string> mix_oklch(std::string_view a, std::string_view b, double t) {
  const Result<Rgb> ra = parse_hex(a);
  if (!ra.has_value()) return Result<std::string>::fail(ra.error);
  const Result<Rgb> rb = parse_hex(b);
  if (!rb.has_value()) return Result<std::string>::fail(rb.error);
  const Oklch x = to_oklch(*ra);
  const Oklch y = to_oklch(*rb);
  // Signed turn in -180..180. From 350 to 10 the difference -340 becomes 20, then 560 mod 360 =
  // 200, less 180 gives +20 rather than -340.
  const double dh = positive_mod(positive_mod(y[2] - x[2], 360) + 540, 360) - 180;
  return Result<std::string>::ok(to_hex(gamut_map(lerp(x[0], y[0], t), lerp(x[1], y[1], t), x[2] + dh * t)));
}

Result<std::string> adjust_oklch(std::string_view colour, double dl, double chroma_factor, double dh) {
  const Result<Rgb> rgb = parse_hex(colour);
  if (!rgb.has_value()) return Result<std::string>::fail(rgb.error);
  const Oklch c = to_oklch(*rgb);
  return Result<std::string>::ok(to_hex(gamut_map(clamp(c[0] + dl, 0, 1), c[1] * chroma_factor, c[2] + dh)));
}

Result<TonalRamp> TonalRamp::of(std::string_view colour) {
  const Result<Rgb> rgb = parse_hex(colour);
  if (!rgb.has_value()) return Result<TonalRamp>::fail(rgb.error);
  const Oklch own = to_oklch(*rgb);
  // Scales the anchors' chroma by the ink's own, measured against the 0.175 of the middle anchor;
  // the limits keep greys faintly tinted and vivid inks in check.
  const double factor = clamp(own[1] / 0.175, 0.08, 1.35);
  // How much lighter or darker the ink is than the middle anchor, damped. It fades out towards t =
  // 1 below.
  const double lift = clamp(own[0] - 0.47, -0.14, 0.2) * 0.8;
  TonalRamp ramp;
  for (int r = 0; r < kSteps; ++r) {
    const double t = r / 40.0;
    int k = 0;
    // Finds the last of the first five anchors strictly below t, so k + 1 is valid even at t = 1.
    // For t = 0.5, k is 2 and u is 0.12 / 0.2 = 0.6.
    for (int i = 0; i <= 4; ++i)
      if (kAnchors[i].t < t) k = i;
    const Anchor& a = kAnchors[k];
    const Anchor& b = kAnchors[k + 1];
    const double u = (t - a.t) / (b.t - a.t);
    const Oklch want = {clamp(lerp(a.l, b.l, u) + lift * (1 - t), 0.08, 0.97), lerp(a.c, b.c, u) * factor,
                        own[2] + lerp(a.shift, b.shift, u)};
    ramp.requested_.push_back(want);
    ramp.steps_.push_back(to_hex(gamut_map(want[0], want[1], want[2])));
  }
  return Result<TonalRamp>::ok(std::move(ramp));
}

const std::string& TonalRamp::operator()(double t) const {
  // The NaN test and the clamp keep the index in 0..40, which needs a ramp filled by of().
  const double c = clamp(t, 0, 1);
  const double step = js_round((std::isnan(c) ? 0 : c) * 40);
  return steps_[static_cast<std::size_t>(step)];
}

}  // namespace quillora::flora
