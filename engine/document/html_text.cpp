// Escaping, and the CSV table, shared by the node HTML renderers.

#include <algorithm>

#include "document/csv.hpp"
#include "document/node_html.hpp"

namespace quillora::engine {

// Copies the stretches between special characters whole and puts an entity in place of each
// special one. Double quotes are covered too, so the result fits both element text and
// double-quoted attribute values.
void append_escaped(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      default: continue;
    }
    out.append(text, start, i - start);
    out += entity;
    start = i + 1;
  }
  out.append(text, start, text.size() - start);
}

std::string csv_table_html(std::string_view code, std::string_view class_name) {
  // Drops one final line feed, so "a\n\n" gives one row and not a second, empty one.
  if (code.ends_with('\n')) code.remove_suffix(1);
  const std::vector<CsvRow> rows = parse_csv(code);
  if (rows.empty()) return {};
  std::size_t columns = 0;
  // The widest row sets the column count; shorter rows are filled up with empty cells below, so
  // every row has the same number.
  for (const CsvRow& row : rows) columns = std::max(columns, row.size());
  std::string out = "<table class=\"";
  append_escaped(out, class_name);
  out += "\">";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r == 0) out += "<thead>";
    if (r == 1) out += "<tbody>";
    out += "<tr>";
    const char* cell = r == 0 ? "th" : "td";
    for (std::size_t c = 0; c < columns; ++c) {
      ((out += '<') += cell) += '>';
      if (c < rows[r].size()) append_escaped(out, cell_text(code, rows[r][c]));
      ((out += "</") += cell) += '>';
    }
    out += "</tr>";
    if (r == 0) out += "</thead>";
  }
  // The tbody opened at row 1, so a single-row table has none to close.
  if (rows.size() > 1) out += "</tbody>";
  return out + "</table>";
}

}  // namespace quillora::engine
