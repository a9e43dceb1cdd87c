/*
 * Splits CSV text into cells without copying it: a cell is a list of ranges into the input, and
 * characters to be left out end one range and start the next after them. The ranges mean something
 * only with the same text that was parsed, which cell_text needs again to join them.
 */
#include "document/csv.hpp"

#include <string>

namespace quillora::engine {

std::vector<CsvRow> parse_csv(std::string_view text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  CsvCell cell;
  bool quoted = false;
  std::uint32_t run = 0;      // start of the current run of cell text
  auto flush = [&](std::uint32_t end) {
    if (run < end) cell.spans.push_back({run, end});
  };
  auto end_cell = [&](std::uint32_t at) {
    flush(at);
    row.push_back(std::move(cell));
    cell = {};
  };
  const auto n = static_cast<std::uint32_t>(text.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') continue;
      // For "a""b" with its outer quotes, the spans are 1 to 3 (a and one quote) and 4 to 5 (b).
      if (i + 1 < n && text[i + 1] == '"') {  // "" is one quote: keep the first, skip the second
        flush(i + 1);
        run = i + 2;
        ++i;
      } else {
        flush(i);
        run = i + 1;
        quoted = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        flush(i);
        run = i + 1;
        quoted = true;
        break;
      case ',':
        end_cell(i);
        run = i + 1;
        break;
      case '\n':
        end_cell(i);
        rows.push_back(std::move(row));
        row = {};
        run = i + 1;
        break;
      case '\r':
        flush(i);
        run = i + 1;
        break;
      default:
        break;
    }
  }
  flush(n);
  // Adds a last row that has no line feed; "a\n" therefore gives one row, while "a," gives a row
  // whose second cell is empty.
  if (!cell.spans.empty() || !row.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string cell_text(std::string_view text, const CsvCell& cell) {
  std::string out;
  for (const Span& s : cell.spans) out += text.substr(s.begin, s.end - s.begin);
  return out;
}

}  // namespace quillora::engine
