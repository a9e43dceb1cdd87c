/*
 * Checks the mapping from UTF-8 byte offsets to UTF-16 offsets, first on short hand-worked texts,
 * then against a running count over a long mixed text. The first part covers malformed bytes and
 * offsets inside or past a sequence; the second walks valid sequence starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf16_index.hpp"

using quillora::engine::Utf16Index;

namespace {

struct Case {
  const char* name;
  std::string text;
  std::vector<std::size_t> bytes;
  std::vector<std::size_t> units;
  std::size_t length;
};

TEST(Utf16Index, MapsByteOffsetsToJavaScriptOffsets) {
  // In "a😀b" the emoji fills bytes 1 to 4 and two units, so b is byte 5 and unit 3. The literal
  // "\xE2\x82" ends before "Ab" because A and b would be read as more hex digits. Offsets past the
  // end give the full length.
  const std::vector<Case> cases = {
      {"ascii", "abc", {0, 1, 3}, {0, 1, 3}, 3},
      {"two and three byte", "é€x", {0, 2, 5, 6}, {0, 1, 2, 3}, 3},
      {"astral takes two units", "a😀b", {0, 1, 5, 6}, {0, 1, 3, 4}, 4},
      {"inside a sequence maps to its start", "a😀b", {2, 3, 4}, {1, 1, 1}, 4},
      {"invalid bytes count one unit each", "a\xE2\x82" "Ab", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 5},
      {"overlong four-byte form: four invalid bytes", "\xF0\x88\x88\x88.", {0, 1, 4, 5}, {0, 1, 4, 5}, 5},
      {"overlong two-byte slash", "\xC0\xAFx", {0, 1, 2}, {0, 1, 2}, 3},
      {"encoded surrogate", "\xED\xA0\x80x", {0, 3}, {0, 3}, 4},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {0, 2}, {0, 2}, 4},
      {"past the end", "é", {9}, {1}, 1},
      {"empty", "", {0, 5}, {0, 0}, 0},
  };
  for (const auto& c : cases) {
    Utf16Index index(c.text);
    EXPECT_EQ(index.utf16_length(), c.length) << c.name;
    for (std::size_t k = 0; k < c.bytes.size(); ++k) {
      EXPECT_EQ(index.to_utf16(c.bytes[k]), c.units[k]) << c.name << " at byte " << c.bytes[k];
    }
  }
}

// Checkpoints must agree with a plain scan everywhere, also when multi-byte
// sequences straddle a checkpoint boundary.
TEST(Utf16Index, AgreesWithALinearScanOnLongMixedText) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += (i % 3 == 0) ? "😀" : (i % 3 == 1) ? "한" : "z";
  Utf16Index index(text);
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    ASSERT_EQ(index.to_utf16(i), units) << "byte " << i;
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte is enough here: the text holds sequences of one, three and four bytes, never
    // two.
    std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : 3;
    units += len == 4 ? 2 : 1;
    i += len;
  }
  EXPECT_EQ(index.utf16_length(), units);
}

}  // namespace
