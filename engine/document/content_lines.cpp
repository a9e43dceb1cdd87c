#include "document/content_lines.hpp"

#include <algorithm>
#include <climits>

#include "document/js_space.hpp"

namespace quillora::engine {

LinePos container_line_start(const SourceLines& lines, const ContainerLayout& layout, int line) {
  if (layout.marker_line == 0) return {lines.begin(line), 0};
  if (line == layout.marker_line) {
    LinePos pos = lines.advance(line, layout.content_column, false);
    if (layout.first_byte > pos.byte) pos = {layout.first_byte, layout.content_column};
    return pos;
  }
  return lines.advance(line, layout.content_column, true);
}

void ContentBuilder::add_block(const ContainerLayout& layout, int first, int last, bool indented_code) {
  const std::size_t block_start = out_.size();
  if (out_.size() > first_) out_.push_back({});
  const std::size_t first_line = out_.size();

  if (layout.marker_line == 0) {
    for (int line = first; line <= last; ++line) {
      out_.push_back({0, {static_cast<std::uint32_t>(lines_.begin(line)), static_cast<std::uint32_t>(lines_.end(line))}});
    }
  } else {
    struct Row {
      std::size_t text;  // first byte that is not a space or tab
      int width;         // columns of white space before it, past the container's
      bool blank;
      bool lazy;         // a paragraph's continuation short of the container's indentation
    };
    thread_local std::vector<Row> rows;
    rows.clear();
    int own_indent = INT_MAX;
    for (int line = first; line <= last; ++line) {
      const LinePos start = container_line_start(lines_, layout, line);
      const LinePos text = lines_.skip_spaces(line, start);
      const int overshoot = std::max(0, start.column - layout.content_column);
      const bool blank = text.byte == lines_.end(line);
      const bool lazy = !blank && text.column < layout.content_column && line != layout.marker_line;
      // A lazy line keeps all its indentation: it may be what kept it from
      // starting a block of its own.
      const Row row{text.byte, lazy ? text.column : overshoot + text.column - start.column, blank, lazy};
      if (!row.blank && !row.lazy && (indented_code || rows.empty())) own_indent = std::min(own_indent, row.width);
      rows.push_back(row);
    }
    // Indentation below four columns carries no meaning for most blocks; an
    // indented code block keeps exactly four.
    int strip = own_indent == INT_MAX ? 0 : own_indent;
    if (indented_code) strip = std::max(0, strip - 4);
    for (int line = first; line <= last; ++line) {
      const Row& row = rows[static_cast<std::size_t>(line - first)];
      out_.push_back({static_cast<std::uint32_t>(row.lazy ? row.width : std::max(0, row.width - strip)),
                      {static_cast<std::uint32_t>(row.text), static_cast<std::uint32_t>(lines_.end(line))}});
    }
  }

  // Trailing white space of the block goes, with the lines it empties.
  const std::string_view text = lines_.text();
  while (out_.size() > first_line) {
    ContentLine& l = out_.back();
    l.text.end -= static_cast<std::uint32_t>(trailing_markdown_space(text.substr(l.text.begin, l.text.end - l.text.begin)));
    if (l.text.end > l.text.begin) break;
    out_.pop_back();
  }
  if (out_.size() == first_line) out_.resize(block_start);
}

}  // namespace quillora::engine
