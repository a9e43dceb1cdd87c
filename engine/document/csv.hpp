#pragma once
// The CSV reader of the editor's table widget, the map's node blocks and
// export: "," ends a cell, "\n" a row, "\r" outside quotes is dropped, and a
// double quote opens a quoted stretch in which "" stands for one quote.

#include <string_view>
#include <vector>

#include "document/mind_tree.hpp"

namespace quillora::engine {

/// A cell is its spans of the input run together (quotes fall between spans).
struct CsvCell {
  std::vector<Span> spans;
};
using CsvRow = std::vector<CsvCell>;

std::vector<CsvRow> parse_csv(std::string_view text);

/// A cell's text.
std::string cell_text(std::string_view text, const CsvCell& cell);

}  // namespace quillora::engine
