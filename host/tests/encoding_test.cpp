/*
 * Checks the UTF-8 repair and BOM stripping of the core library, then its Base64 coder, by running
 * tables of input and expected output through free functions. No state is shared between the
 * tests.
 */
#include <gtest/gtest.h>

#include "core/base64.hpp"
#include "core/utf8.hpp"

namespace quillora {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// A lead byte swallows only continuation bytes that could still form a valid character. F0 9F 98
// is such a prefix and gives one replacement, while E0 does not admit 80 as its second byte, so E0
// 80 80 gives three.
TEST(Utf8LossyTest, ReplacesEachMaximalInvalidSubpart) {
  const std::string R = kReplacement;
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"plain text\n", "plain text\n"},
      {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF",
       "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF"},
      {"\xE2\x82\x41", R + "A"},                  // truncated sequence, then ASCII
      {"\xF0\x9F\x98\x41", R + "A"},              // one replacement for the 3-byte prefix
      {"\xC0\x80", R + R},                        // overlong lead bytes are never valid
      {"\xE0\x80\x80", R + R + R},                // overlong three-byte form
      {"\xED\xA0\x80", R + R + R},                // surrogate D800
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},           // U+D7FF, just below the surrogates
      {"\xF4\x90\x80\x80", R + R + R + R},        // above U+10FFFF
      {"\xF5\x80", R + R},                        // lead byte out of range
      {"\x80\xBF", R + R},                        // lone continuation bytes
      {"ok\xF0\x9F\x98", "ok" + R},               // truncated at the end
      {"a\xFF" "b\xC3", "a" + R + "b" + R},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
  }
}


TEST(LossyUtf8, StripsOnlyALeadingByteOrderMark) {
  EXPECT_EQ(strip_utf8_bom("\xEF\xBB\xBF# Title"), "# Title");
  EXPECT_EQ(strip_utf8_bom("# Title\xEF\xBB\xBF"), "# Title\xEF\xBB\xBF");
  EXPECT_EQ(strip_utf8_bom("\xEF\xBB"), "\xEF\xBB");
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // These lengths cover each remainder modulo 3 and so each padding form: 255 needs none, 256
  // needs two signs. The bytes start with NUL, which the C strings in the table below cannot hold.
  for (std::size_t len : {0u, 1u, 2u, 3u, 4u, 5u, 255u, 256u}) {
    std::string bytes = all.substr(0, len);
    auto back = base64_decode(base64_encode(bytes));
    ASSERT_TRUE(back) << len;
    EXPECT_EQ(*back, bytes) << len;
  }
  const std::pair<const char*, const char*> known[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},     {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}, {"\xFF\xFE", "//4="}};
  for (const auto& [raw, text] : known) EXPECT_EQ(base64_encode(raw), text);
}

TEST(Base64, RefusesAnythingButStrictPaddedText) {
  // "Zh==" has the right shape, but h is 33 (100001), whose low four bits belong to no byte and
  // must be zero; "Zg==" is the accepted spelling of the same byte.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9v", "Zm9-", "Zh==", "Zm9=Zm9v", "=Zm9"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace quillora
