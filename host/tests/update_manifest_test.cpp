/*
 * Tests three stages of the update check: ordering semantic versions, parsing manifest text into a
 * value or an error, and selecting from that value the package for this target. The texts are
 * assembled by manifest() around a platforms object such as kEntry, and each selection runs
 * against version 0.5.27. The stages fail separately: a malformed manifest is a parse error, an
 * address that is not https is a selection error, and having nothing to offer is a success with no
 * value in it.
 */
#include "core/update_manifest.hpp"

#include <gtest/gtest.h>

namespace quillora {
namespace {

// Reduces the comparison to -1, 0 or 1, so the caller can negate it for the swapped pair whatever
// magnitude compare_versions returns. Text that does not parse records a failure and yields 99,
// which matches no expected value and keeps the empty results from being dereferenced.
int order(const char* a, const char* b) {
  auto x = parse_semver(a), y = parse_semver(b);
  EXPECT_TRUE(x && y) << a << " " << b;
  if (!x || !y) return 99;
  int c = compare_versions(*x, *y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(UpdateVersionOrder, FollowsSemanticVersionPrecedence) {
  struct Case {
    const char *a, *b;
    int expected;
  };
  // Numbers compare as numbers: 0.10.0 beats 0.9.9 and beta.11 beats beta.2, where text order says
  // the opposite. A numeric pre-release part ranks below a textual one, a longer list beats its
  // own prefix, and anything after + is ignored.
  const Case cases[] = {
      {"0.5.27", "0.5.27", 0},
      {"0.5.27", "0.5.28", -1},
      {"0.5.27", "0.6.0", -1},
      {"0.10.0", "0.9.9", 1},
      {"1.0.0", "0.99.99", 1},
      {"2.0.0", "10.0.0", -1},
      {"1.0.0-alpha", "1.0.0", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-alpha.beta", "1.0.0-beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-beta.11", "1.0.0-rc.1", -1},
      {"1.0.0-rc.1", "1.0.0", -1},
      {"1.0.0+build.5", "1.0.0+build.9", 0},
      {"1.0.0+build", "1.0.0", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(order(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

// Both arguments are pasted in unescaped: version lands inside quotes, while platforms must
// already be JSON.
std::string manifest(const std::string& version, const std::string& platforms) {
  return R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2025-01-02T03:04:05Z","platforms":)" + platforms +
         "}";
}

const std::string kEntry = R"({"linux-x86_64":{"url":"https://example.test/q.gz","signature":"c2ln"}})";

TEST(UpdateManifest, OffersOnlyANewerVersionWithAnEntryForThisTarget) {
  struct Case {
    const char* name;
    std::string text;
    bool offered;
  };
  // 0.5.27-rc.1 precedes 0.5.27 and so is no update, while 0.6.0-rc.1 is one because the minor
  // number already decides. The last two rows are newer but hold nothing for linux-x86_64.
  const Case cases[] = {
      {"newer", manifest("0.5.28", kEntry), true},
      {"newer pre-release of the next minor", manifest("0.6.0-rc.1", kEntry), true},
      {"equal", manifest("0.5.27", kEntry), false},
      {"older", manifest("0.5.3", kEntry), false},
      {"pre-release of the running version", manifest("0.5.27-rc.1", kEntry), false},
      {"newer, other targets only",
       manifest("1.0.0", R"({"darwin-aarch64":{"url":"https://example.test/m","signature":"c2ln"}})"), false},
      {"newer, no targets", manifest("1.0.0", "{}"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_update_manifest(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    auto offer = select_update(parsed.value(), "0.5.27");
    ASSERT_TRUE(offer.ok()) << offer.error();
    // Must stop the test on a mismatch, since the checks below read through the optional.
    ASSERT_EQ(offer.value().has_value(), c.offered);
    if (c.offered) {
      EXPECT_EQ(offer.value()->package.url, "https://example.test/q.gz");
      EXPECT_EQ(offer.value()->package.signature, "c2ln");
      EXPECT_EQ(offer.value()->notes, "Fixes");
      EXPECT_EQ(offer.value()->pub_date, "2025-01-02T03:04:05Z");
    }
  }
}

TEST(UpdateManifest, AMalformedManifestFailsSayingWhy) {
  struct Case {
    std::string text, reason;
  };
  const Case cases[] = {
      {"not json", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"platforms":{}})", "no \"version\""},
      {R"({"version":5,"platforms":{}})", "no \"version\""},
      {manifest("1.0", kEntry), "\"1.0\" is not a version"},
      {manifest("v1.0.0", kEntry), "is not a version"},
      {R"({"version":"1.0.0"})", "no \"platforms\""},
      {R"({"version":"1.0.0","notes":7,"platforms":{}})", "\"notes\" is not text"},
      {R"({"version":"1.0.0","pub_date":[],"platforms":{}})", "\"pub_date\" is not text"},
      {manifest("1.0.0", R"({"linux-x86_64":"https://x"})"), "\"linux-x86_64\" is not an object"},
      {manifest("1.0.0", R"({"linux-x86_64":{"signature":"c2ln"}})"), "no \"url\""},
      {manifest("1.0.0", R"({"linux-x86_64":{"url":"https://x/y"}})"), "no \"signature\""},
  };
  for (const auto& c : cases) {
    auto parsed = parse_update_manifest(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    // The word "malformed" and the specific reason are both looked up as fragments, so the wording
    // around them is free to change.
    EXPECT_NE(parsed.error().find("malformed"), std::string::npos) << parsed.error();
    EXPECT_NE(parsed.error().find(c.reason), std::string::npos) << parsed.error();
  }
}

TEST(UpdateManifest, NotesAndDateMayBeMissingOrNull) {
  // Here notes is null and pub_date is absent; a number or an array in their place is an error
  // instead.
  auto parsed = parse_update_manifest(R"({"version":"1.0.0","notes":null,"platforms":)" + kEntry + "}");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  auto offer = select_update(parsed.value(), "0.5.27");
  ASSERT_TRUE(offer.ok() && offer.value());
  EXPECT_FALSE(offer.value()->notes);
  EXPECT_FALSE(offer.value()->pub_date);
}

TEST(UpdateManifest, APackageAddressThatIsNotHttpsIsRefused) {
  // The parser accepts these addresses; the refusal comes from select_update.
  for (const char* url : {"http://example.test/q.gz", "file:///tmp/q.gz", "ftp://example.test/q.gz", "https:/x", ""}) {
    auto parsed = parse_update_manifest(
        manifest("1.0.0", std::string(R"({"linux-x86_64":{"url":")") + url + R"(","signature":"c2ln"}})"));
    ASSERT_TRUE(parsed.ok());
    auto offer = select_update(parsed.value(), "0.5.27");
    ASSERT_FALSE(offer.ok()) << url;
    EXPECT_NE(offer.error().find("not https"), std::string::npos) << offer.error();
  }
  // The scheme is matched without regard to case.
  EXPECT_TRUE(is_https_url("HTTPS://Example.test/q.gz"));
}

TEST(UpdateManifest, TheSignatureCommentNamesVersionAndTarget) {
  EXPECT_EQ(expected_signature_comment("9.9.9"), "quillora 9.9.9 linux-x86_64");
}

}  // namespace
}  // namespace quillora
