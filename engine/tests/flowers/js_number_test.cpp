/*
 * Holds number writing and rounding to the results JavaScript gives, including negative zero, NaN,
 * the infinities and halves. Tables cover the edge cases, and a long generated run checks that
 * round_to_text agrees with js_number_text applied to round_to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flowers/js_number.hpp"

namespace quillora::flora {
namespace {

TEST(FloraJsNumber, WritesNumbersAsJavaScriptDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  // The rows sit on both sides of the switch to exponents: 1e20 and 0.000001 are written out, 1e21
  // and 1e-7 are not. Negative zero loses its sign.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},           {-0.0, "0"},          {1, "1"},
      {-1, "-1"},         {0.1, "0.1"},         {0.5, "0.5"},
      {100000, "100000"}, {1e21, "1e+21"},      {1.5e21, "1.5e+21"},
      {1e20, "100000000000000000000"},          {123456789012345680000.0, "123456789012345680000"},
      {1e-7, "1e-7"},     {1.5e-7, "1.5e-7"},   {0.000001, "0.000001"},
      {0.1 + 0.2, "0.30000000000000004"},       {1.0 / 3, "0.3333333333333333"},
      {4294967295.0, "4294967295"},             {-12.36, "-12.36"},
      {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
      {NAN, "NaN"},       {inf, "Infinity"},    {-inf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(js_number_text(c.value), c.text) << c.text;
}

TEST(FloraJsNumber, WritesRoundedNumbersFromTheirDigits) {
  // Halves go up, towards positive infinity: -0.0035 at three decimals is -3.5 thousandths and
  // becomes -0.003. Trailing zeros are dropped, and a result of negative zero is written as 0.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {12.36, 1, "12.4"},    {-12.345678, 4, "-12.3457"}, {0.05, 1, "0.1"},     {-0.004, 2, "0"},
      {-0.04, 1, "0"},       {0.0004, 4, "0.0004"},       {-0.0035, 3, "-0.003"}, {2.5, 0, "3"},
      {1.10004, 4, "1.1"},   {1234567.891, 2, "1234567.89"}, {1e17, 2, "100000000000000000"},
      {NAN, 2, "NaN"},       {-std::numeric_limits<double>::infinity(), 1, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(round_to_text(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  // The digit writing agrees with the shortest round-trip search across magnitudes.
  double x = 0.7310585786300049;
  for (int i = 0; i < 4000; ++i) {
    // A fixed recurrence in place of a random source, so a failure repeats. The values span powers
    // of ten from -3 to 9.
    x = std::fmod(x * 9301 + 0.49297, 1);
    const double value = (x - 0.5) * std::pow(10, i % 13 - 3);
    const int decimals = i % 5;
    ASSERT_EQ(round_to_text(value, decimals), js_number_text(round_to(value, decimals))) << value << " " << decimals;
  }
}

TEST(FloraJsNumber, RoundsHalvesUpAndKeepsNegativeZero) {
  // Adding 0.5 and taking the floor would miss two rows: 0.49999999999999994 would become 1, and
  // 4503599627370497 would move up by one.
  const struct {
    double value;
    double rounded;
    bool negative_zero;
  } cases[] = {
      {0.5, 1, false},  {1.5, 2, false},   {2.5, 3, false},  {-0.5, 0, true},  {-1.5, -1, false},
      {-0.2, 0, true},  {0.49999999999999994, 0, false},     {-2.5, -2, false}, {4503599627370497.0, 4503599627370497.0, false},
  };
  for (const auto& c : cases) {
    const double r = js_round(c.value);
    EXPECT_EQ(r, c.rounded) << c.value;
    // Negative zero equals zero in a comparison, so only the sign bit tells them apart.
    EXPECT_EQ(r == 0 && std::signbit(r), c.negative_zero) << c.value;
  }
  EXPECT_EQ(round_to(12.36, 1), 12.4);
  EXPECT_EQ(round_to(1.005, 2), 1);  // 1.005·100 is 100.49999…, as in JavaScript
  EXPECT_TRUE(std::isnan(js_round(NAN)));
}

TEST(FloraJsNumber, ConvertsToUint32AndComparesLikeMath) {
  // The fraction is cut towards zero, then the value wraps at 2³²: -3.9 becomes -3 and then
  // 4294967293. NaN and infinities give 0.
  EXPECT_EQ(to_uint32(-1), 4294967295u);
  EXPECT_EQ(to_uint32(3.9), 3u);
  EXPECT_EQ(to_uint32(-3.9), 4294967293u);
  EXPECT_EQ(to_uint32(1e300), 0u);
  EXPECT_EQ(to_uint32(NAN), 0u);
  EXPECT_EQ(to_uint32(-std::numeric_limits<double>::infinity()), 0u);
  // NaN wins from either side, and negative zero ranks below zero.
  EXPECT_TRUE(std::isnan(js_max(0, NAN)));
  EXPECT_TRUE(std::isnan(js_min(NAN, 0)));
  EXPECT_FALSE(std::signbit(js_max(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(js_min(0.0, -0.0)));
  EXPECT_EQ(positive_mod(-1, 64), 63);
  EXPECT_EQ(positive_mod(130, 64), 2);
}

}  // namespace
}  // namespace quillora::flora
