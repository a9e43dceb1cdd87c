// Positions map back to the original bytes whatever cmark did to the line:
// a byte-order mark, NUL bytes (widened to U+FFFD), CR and CRLF line ends.

#include <gtest/gtest.h>

#include "document/materialize.hpp"
#include "document/source_lines.hpp"
#include "tests/outline.hpp"

namespace quillora::engine {
namespace {

// The CRLF is one break and the last line needs none, so these nine bytes give five lines. Byte 4
// is the CR after "b": an offset on a line end belongs to the line it closes.
TEST(SourceLines, SplitsLinesAsCmarkDoes) {
  const SourceLines lines("a\r\nb\rc\n\nd");
  ASSERT_EQ(lines.count(), 5);
  EXPECT_EQ(lines.line_text(1), "a");
  EXPECT_EQ(lines.line_text(2), "b");
  EXPECT_EQ(lines.line_text(3), "c");
  EXPECT_EQ(lines.line_text(4), "");
  EXPECT_EQ(lines.line_text(5), "d");
  EXPECT_EQ(lines.line_of(4), 2);
}

TEST(SourceLines, ColumnsCountTheByteOrderMarkAndWidenedNuls) {
  // The explicit length of 5 keeps the NUL, which would otherwise end the literal. In that line x
  // is column 1, the widened NUL columns 2 to 4, y column 5 and z column 7.
  const std::string text = std::string("\xEF\xBB\xBF# a\n") + std::string("x\0y z", 5);
  const SourceLines lines(text);
  EXPECT_EQ(lines.begin(1), 3u);
  EXPECT_EQ(lines.offset(1, 4), 3u);            // "#" after the mark's three bytes
  EXPECT_EQ(lines.offset(2, 5), text.find('y'));  // NUL counts three columns
  EXPECT_EQ(lines.offset(2, 7), text.find('z'));
}

// The two tabs end at columns 4 and 8. Six columns land inside the second one, and the expected
// stop is past it, at byte 3.
TEST(SourceLines, TabsAdvanceToTheNextStop) {
  const SourceLines lines("-\t\tx");
  EXPECT_EQ(lines.advance(1, 6, false).byte, 3u);
  EXPECT_EQ(lines.advance(1, 6, false).column, 8);
  EXPECT_EQ(lines.skip_spaces(1, {1, 1}).column, 8);
}

struct Case {
  const char* name;
  std::string markdown;
  std::string tree;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
class Positions : public ::testing::TestWithParam<Case> {};
TEST_P(Positions, SliceTheOriginalText) { EXPECT_EQ(testing::outline(GetParam().markdown), GetParam().tree); }
// Texts with a NUL carry their byte count, 13 and 35 here, since a plain literal would stop at the
// first NUL. The CRLF case shows a topic sliced from the source: its inner CR is still there.
INSTANTIATE_TEST_SUITE_P(
    OddText, Positions,
    ::testing::Values(
        Case{"NUL bytes stay in topics", std::string("# a\0b\n- x\0\0y\n", 13),
             std::string("root:1 @1 \"a\0b\"\n  list:0 @2 \"x\0\0y\"\n", 35)},
        Case{"CRLF line ends", "# T\r\n\r\n- a\r\n  b\r\n\r\n  c\r\n", "root:1 @1 \"T\"\n  list:0 @3 \"a\r\\n  b\" | \"c\"\n"},
        Case{"lone CR line ends", "# T\r- a\r", "root:1 @1 \"T\"\n  list:0 @2 \"a\"\n"},
        Case{"invalid UTF-8 is kept", "# \xFF\xFE\n", "root:1 @1 \"\xFF\xFE\"\n"},
        Case{"Unicode white space is trimmed like JavaScript", "- \xE3\x80\x80x\xC2\xA0\n", "root:0 \"Untitled\"\n  list:0 @1 \"x\"\n"}));

}  // namespace
}  // namespace quillora::engine
