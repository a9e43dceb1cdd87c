/*
 * Splits the text into lines once, then converts between byte offsets, cmark columns and visual
 * columns by walking along a line. Only a view of the text is kept, so the text must outlive the
 * object. The const walks update a shared cache of the last position, so one object should stay on
 * one thread.
 */
#include "document/source_lines.hpp"

#include <algorithm>
#include <cstdint>

namespace quillora::engine {
namespace {

int column_after(unsigned char byte, int column) {
  // Moves to the next multiple of 4, at least one column on: 5 becomes 8, and 4 also becomes 8.
  if (byte == '\t') return column + 4 - column % 4;
  return column + (byte == 0 ? 3 : 1);
}

}  // namespace

SourceLines::SourceLines(std::string_view text) : text_(text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") bom_ = 3;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const std::size_t start = i;
    bool nul = false;
    while (i < n && text[i] != '\n' && text[i] != '\r') {
      nul = nul || text[i] == '\0';
      ++i;
    }
    starts_.push_back(static_cast<std::uint32_t>(start));
    ends_.push_back(static_cast<std::uint32_t>(i));
    has_nul_.push_back(nul);
    // Two separate tests take "\r\n" as one break and also accept either character alone. A break
    // at the very end of the text adds no empty line after it.
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
  }
}

std::size_t SourceLines::begin(int line) const {
  const std::size_t start = starts_[line - 1];
  return line == 1 ? std::min<std::size_t>(start + bom_, ends_[0]) : start;
}

std::size_t SourceLines::offset(int line, int column) const {
  if (line < 1) return 0;
  if (line > count()) return text_.size();
  // The raw start, not begin(), because cmark's columns include the byte-order mark.
  const std::size_t start = starts_[line - 1];
  const std::size_t stop = ends_[line - 1];
  std::size_t want = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
  if (!has_nul_[line - 1]) return std::min(start + want, stop);
  std::size_t seen = 0;  // bytes of cmark's widened line
  for (std::size_t i = start; i < stop; ++i) {
    const std::size_t width = text_[i] == '\0' ? 3 : 1;
    // A column inside a widened NUL maps to the NUL itself: in "a", NUL, "b", columns 2 to 4 give
    // byte 1 and column 5 gives byte 2.
    if (seen + width > want) return i;
    seen += width;
  }
  return stop;
}

LinePos SourceLines::walk_start(int line, std::size_t byte, int column) const {
  // Walks only go forward, so the cached position serves only when it is past neither the wanted
  // byte nor the wanted column.
  if (cached_line_ == line && cached_.byte <= byte && cached_.column <= column) return cached_;
  return {begin(line), 0};
}

LinePos SourceLines::advance(int line, int target, bool spaces_only) const {
  // A walk over spaces starts from the line's beginning, since the cached position may lie beyond
  // text that should have stopped it.
  LinePos pos = spaces_only ? LinePos{begin(line), 0} : walk_start(line, end(line), target);
  const std::size_t stop = end(line);
  while (pos.column < target && pos.byte < stop) {
    const auto b = static_cast<unsigned char>(text_[pos.byte]);
    if (spaces_only && b != ' ' && b != '\t') break;
    pos.column = column_after(b, pos.column);
    ++pos.byte;
  }
  if (!spaces_only) cached_line_ = line, cached_ = pos;
  return pos;
}

LinePos SourceLines::at(int line, std::size_t byte) const {
  const std::size_t stop = std::min(byte, end(line));
  LinePos pos = walk_start(line, stop, INT32_MAX);
  for (; pos.byte < stop; ++pos.byte) pos.column = column_after(static_cast<unsigned char>(text_[pos.byte]), pos.column);
  cached_line_ = line;
  cached_ = pos;
  return pos;
}

LinePos SourceLines::skip_spaces(int line, LinePos from) const {
  const std::size_t stop = end(line);
  while (from.byte < stop && (text_[from.byte] == ' ' || text_[from.byte] == '\t')) {
    from.column = column_after(static_cast<unsigned char>(text_[from.byte]), from.column);
    ++from.byte;
  }
  return from;
}

bool SourceLines::blank_from(int line, std::size_t from) const {
  const std::size_t stop = end(line);
  for (std::size_t i = from; i < stop; ++i) {
    if (text_[i] != ' ' && text_[i] != '\t') return false;
  }
  return true;
}

int SourceLines::line_of(std::size_t offset) const {
  // Finds the first line starting after the offset; the count of starts before it is the line
  // number. With starts 0, 4 and 9, offset 3 gives 1 and offset 4 gives 2. The lower limit of 1
  // covers a text without lines.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint32_t>(offset));
  return std::max(1, static_cast<int>(it - starts_.begin()));
}

}  // namespace quillora::engine
