#include <gtest/gtest.h>

#include <cmath>

#include "flowers/memo.hpp"

namespace quillora::flora {
namespace {

TEST(FloraMemo, AnswersAsTheFunctionWhateverItForgets) {
  // Two slots for many keys: keys share slots, and every answer must still
  // be the function's own; a key asked again while remembered is not recomputed.
  NumberMemo<double, 2, 2> memo;
  int calls = 0;
  const auto f = [&](double a, double b) {
    return memo.get({a, b}, [&] {
      ++calls;
      return std::sqrt(a) + 10 * b;
    });
  };
  for (int round = 0; round < 3; ++round)
    for (double a = 0; a < 20; a += 1.5)
      for (const double b : {0.0, -0.0, 1.0}) EXPECT_EQ(f(a, b), std::sqrt(a) + 10 * b) << a << " " << b;
  calls = 0;
  EXPECT_EQ(f(4, 1), 12);
  EXPECT_EQ(f(4, 1), 12);
  EXPECT_EQ(calls, 1);
  // Keys are told apart by their bits: −0 and 0 are two keys, NaN is one.
  NumberMemo<double, 1, 4> signs;
  EXPECT_EQ(signs.get({0.0}, [] { return 1.0; }), 1.0);
  EXPECT_EQ(signs.get({-0.0}, [] { return 2.0; }), 2.0);
  EXPECT_EQ(signs.get({NAN}, [] { return 3.0; }), 3.0);
  EXPECT_EQ(signs.get({NAN}, [] { return 4.0; }), 3.0);
}

}  // namespace
}  // namespace quillora::flora
