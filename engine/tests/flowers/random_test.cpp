/*
 * Checks the seeded generator behind the flowers: how text and numbers become a 32-bit seed, how a
 * generator forks into labelled children, and how single draws become integers, choices and normal
 * values. A generator has a base, fixed when it is made, and a state that moves by a constant step
 * per draw. Forking reads only the base, while skipping and reading ahead work on the state.
 * Several tests therefore compare state() to show how many draws a call used, since an extra draw
 * would shift every later one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "flowers/random.hpp"

namespace quillora::flora {
namespace {

// Takes the generator by value, so the caller's own state doesn't move and it can be drawn from or
// forked again afterwards.
std::vector<double> draws(Rng rng, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(rng.next());
  return out;
}

TEST(FloraRandom, HashesCodeUnitsNotBytes) {
  // Same length in bytes and in units, different letters outside Latin.
  EXPECT_NE(hash_string(std::string_view("장미")), hash_string(std::string_view("장비")));
  // The rose lies outside the 16-bit range: four bytes in UTF-8, two surrogate units in UTF-16.
  // The hashes agree only if the bytes are decoded into those two units.
  EXPECT_EQ(hash_string(std::string_view("장미🌹")), hash_string(std::u16string_view(u"장미🌹")));
  EXPECT_EQ(hash_string(std::string_view("")), hash_string(std::u16string_view(u"")));
  // A lone surrogate (as JSON's "\ud83c" decodes) hashes as that one unit.
  const char16_t lone[] = {0xD83C};
  // ED A0 BC is the three-byte pattern for D83C. Strict UTF-8 forbids it, so a decoder that
  // replaced it would give another hash.
  EXPECT_EQ(hash_string(std::string_view("\xED\xA0\xBC")), hash_string(std::u16string_view(lone, 1)));
}

TEST(FloraRandom, SeedValueFollowsToUint32) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Numbers are cut towards zero and then taken modulo 2^32: −3.9 becomes −3 and so 4294967293,
  // and 2^32 + 5 becomes 5. NaN and the infinities give 0. A string is hashed even when it looks
  // like a number.
  const struct {
    Seed seed;
    std::uint32_t value;
  } cases[] = {
      {7.0, 7u},          {-1.0, 4294967295u}, {3.9, 3u},  {-3.9, 4294967293u}, {nan, 0u},
      {inf, 0u},          {-inf, 0u},          {4294967296.0 + 5, 5u},         {1e300, 0u},
      {-0.0, 0u},         {std::string("7"), hash_string(std::string_view("7"))},
  };
  for (const auto& c : cases) EXPECT_EQ(seed_value(c.seed), c.value);
  EXPECT_NE(seed_value(7.0), seed_value(std::string("7")));
}

TEST(FloraRandom, ForkDependsOnlyOnBaseAndLabel) {
  Rng a(42.0);
  Rng b(42.0);
  // Moves the state of b but not its base, so equal forks below show that earlier draws don't
  // matter.
  for (int i = 0; i < 10; ++i) b.next();
  EXPECT_EQ(draws(a.fork("x"), 5), draws(b.fork("x"), 5));
  EXPECT_EQ(a.state(), 42u);  // forking drew nothing
  // Numeric labels count as their text, so −1 and "-1" name the same child.
  EXPECT_EQ(draws(a.fork(-1), 3), draws(a.fork("-1"), 3));
  EXPECT_EQ(draws(a.fork(0.5), 3), draws(a.fork("0.5"), 3));
  EXPECT_NE(draws(a.fork("x"), 3), draws(a.fork("y"), 3));
}

TEST(FloraRandom, ForkHashesBaseSlashLabel) {
  // Labels of every kind, ASCII ones included, hash as the text "<base>/<label>".
  const std::string labels[] = {"", "x", "paint12.0.3", "장미", "\xED\xA0\xBC", "a\xFF" "b"};
  for (const std::uint32_t base : {0u, 7u, 4294967295u})
    for (const std::string& label : labels)
      EXPECT_EQ(Rng(base).fork(label).base(), hash_string(std::string_view(std::to_string(base) + "/" + label)))
          << base << " " << label;
}

TEST(FloraRandom, SkipAndOutputTakeDrawsOutOfOrder) {
  for (const std::uint32_t seed : {0u, 1u, 3000000000u}) {
    Rng walked(seed);
    // The draws taken one after another are the reference for both shortcuts below.
    std::vector<double> seen;
    for (int k = 0; k < 200; ++k) seen.push_back(walked.next());
    // Draw k + 1 is the output at k + 1 steps past the seed.
    for (const std::uint32_t k : {0u, 1u, 63u, 199u})
      EXPECT_EQ(Rng::output(seed + (k + 1) * Rng::kStep), seen[k]) << seed << " " << k;
    Rng skipped(seed);
    skipped.skip(150);
    EXPECT_EQ(draws(skipped, 50), std::vector<double>(seen.begin() + 150, seen.end())) << seed;
  }
}

TEST(FloraRandom, IntegerCoversItsRangeEvenly) {
  Rng rng(std::string("int"));
  std::map<double, int> seen;
  // Both ends are included, so 3 to 6 gives four values of about 1000 draws each.
  for (int i = 0; i < 4000; ++i) ++seen[rng.integer(3, 6)];
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.begin()->first, 3);
  EXPECT_EQ(seen.rbegin()->first, 6);
  for (const auto& [value, n] : seen) EXPECT_NEAR(n, 1000, 150) << value;
}

TEST(FloraRandom, PickAndWeightedDrawNothingWhenThereIsNothing) {
  Rng rng(1.0);
  EXPECT_FALSE(rng.pick(0));
  // With no positive weight, or with NaN, there is nothing to choose and the result is empty.
  EXPECT_FALSE(rng.weighted(3, [](std::size_t i) { return i == 1 ? -2.0 : 0.0; }));
  EXPECT_FALSE(rng.weighted(2, [](std::size_t) { return std::numeric_limits<double>::quiet_NaN(); }));
  // The state is still the seed, so a choice among nothing doesn't disturb later draws.
  EXPECT_EQ(rng.state(), 1u);
}

TEST(FloraRandom, WeightedNeverReturnsAWeightlessItem) {
  // A draw of exactly 0 makes r start at 0, which once returned the leading
  // item of weight 0; the last positive item takes a draw rounding leaves over.
  const std::vector<double> weights = {0, -1, 2, 0, 3, 0};
  const auto weight = [&](std::size_t i) { return weights[i]; };
  // The positive weights add up to 5. A draw of 0.4 reaches 2.0, the very end of item 2, and still
  // takes it; 0.41 reaches 2.05 and passes on to item 4.
  EXPECT_EQ(weighted_choice(weights.size(), weight, 0.0), 2u);
  EXPECT_EQ(weighted_choice(weights.size(), weight, 0.4), 2u);
  EXPECT_EQ(weighted_choice(weights.size(), weight, 0.41), 4u);
  EXPECT_EQ(weighted_choice(weights.size(), weight, 1.0 + 1e-9), 4u);
  // Over many draws, items of weight 0 never come, others in proportion.
  Rng rng(std::string("weights"));
  std::vector<int> counts(weights.size());
  // Dereferencing is fine here because the weights have a positive sum, so there is always a pick.
  for (int i = 0; i < 5000; ++i) ++counts[*rng.weighted(weights.size(), [&](std::size_t k) { return weights[k]; })];
  EXPECT_EQ(counts[0] + counts[1] + counts[3], 0);
  EXPECT_NEAR(counts[2] / 5000.0, 0.4, 0.03);
}

TEST(FloraRandom, NormalAlwaysDrawsTwoAndLooksNormal) {
  Rng rng(9.0);
  // Started from the same seed and advanced by two plain draws per normal value, so equal states
  // at the end prove the count.
  Rng shadow(9.0);
  double sum = 0;
  double squares = 0;
  for (int i = 0; i < 4000; ++i) {
    const double v = rng.normal();
    shadow.next();
    shadow.next();
    ASSERT_TRUE(std::isfinite(v));
    sum += v;
    squares += v * v;
  }
  EXPECT_EQ(rng.state(), shadow.state());
  // The seed is fixed, so these margins allow for the spread of 4000 samples and not for
  // differences between runs.
  EXPECT_NEAR(sum / 4000, 0, 0.06);
  EXPECT_NEAR(squares / 4000, 1, 0.08);
}

}  // namespace
}  // namespace quillora::flora
