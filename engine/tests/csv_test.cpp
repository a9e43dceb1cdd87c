/*
 * Checks parse_csv against a table of texts and expected rows. Cells are read back through
 * cell_text with the same text that was parsed, so each case covers both the splitting and the
 * unquoting.
 */
#include <gtest/gtest.h>

#include "document/csv.hpp"

namespace quillora::engine {
namespace {

std::vector<std::vector<std::string>> rows_of(std::string_view text) {
  std::vector<std::vector<std::string>> out;
  for (const CsvRow& row : parse_csv(text)) {
    out.emplace_back();
    for (const CsvCell& cell : row) out.back().push_back(cell_text(text, cell));
  }
  return out;
}

using Rows = std::vector<std::vector<std::string>>;
struct Case {
  const char* name;
  const char* text;
  Rows rows;
};
// GoogleTest finds this overload by argument type and shows the case's name when it fails.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
class Csv : public ::testing::TestWithParam<Case> {};
TEST_P(Csv, ReadsRows) { EXPECT_EQ(rows_of(GetParam().text), GetParam().rows); }
// Empty text has no rows, yet an empty line between others is a row with one empty cell, and a
// final line break adds none. Carriage returns stay inside quotes but vanish before an unquoted
// line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Csv,
    ::testing::Values(Case{"empty text", "", {}},
                      Case{"one line", "a,b", {{"a", "b"}}},
                      Case{"final line break", "a,b\n", {{"a", "b"}}},
                      Case{"empty line between", "a\n\nb", {{"a"}, {""}, {"b"}}},
                      Case{"quoted commas, breaks and returns", "\"x,\ny\r\",z", {{"x,\ny\r", "z"}}},
                      Case{"doubled quotes", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
                      Case{"quote in the middle of a field", "ab\"c,d\"e", {{"abc,de"}}},
                      Case{"Windows line ends", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
                      Case{"trailing comma", "a,\n", {{"a", ""}}},
                      Case{"unclosed quote runs to the end", "\"a\nb", {{"a\nb"}}},
                      Case{"ragged rows", "a,b\nc,d,e\nf", {{"a", "b"}, {"c", "d", "e"}, {"f"}}}));

}  // namespace
}  // namespace quillora::engine
