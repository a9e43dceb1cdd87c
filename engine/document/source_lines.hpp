#pragma once
// The lines of a Markdown text as cmark-gfm numbers them, and the way back
// from its line and column positions to byte offsets of the original text.
//
// cmark breaks lines at "\n", "\r\n" and a lone "\r", skips a byte-order mark
// at the start (its columns still count the mark's three bytes), and widens
// every NUL byte to the three bytes of U+FFFD, which shifts later columns.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillora::engine {

/// A byte position on a line and the visual column there (tab stops of 4,
/// counted the way cmark counts: one column per byte, three for a NUL).
struct LinePos {
  std::size_t byte;
  int column;
};

class SourceLines {
 public:
  explicit SourceLines(std::string_view text);

  std::string_view text() const { return text_; }
  int count() const { return static_cast<int>(ends_.size()); }

  /// First byte of the line's text (after the byte-order mark on line 1).
  std::size_t begin(int line) const;
  /// The byte after the line's last character (its line break excluded).
  std::size_t end(int line) const { return ends_[line - 1]; }
  std::string_view line_text(int line) const { return text_.substr(begin(line), end(line) - begin(line)); }

  /// The byte offset of cmark's 1-based `column` on `line`.
  std::size_t offset(int line, int column) const;

  /// Walks from the line's start to visual column `target`; with
  /// `spaces_only` it stops at the first byte that is not a space or tab.
  /// A tab that crosses `target` is stepped over: the result's column is then
  /// past `target`.
  LinePos advance(int line, int target, bool spaces_only) const;
  /// The position of byte `byte` of `line`, with its visual column.
  LinePos at(int line, std::size_t byte) const;
  /// Steps over spaces and tabs from `from`.
  LinePos skip_spaces(int line, LinePos from) const;
  /// True when nothing but spaces and tabs follow `from` on its line.
  bool blank_from(int line, std::size_t from) const;
  /// The 1-based line that holds byte `offset` (a line break belongs to the line it ends).
  int line_of(std::size_t offset) const;

 private:
  std::string_view text_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> ends_;
  std::vector<bool> has_nul_;
  std::size_t bom_ = 0;
  // The last position walked to: walks along one line mostly move forward
  // (items nested on one line), so they resume from here.
  mutable int cached_line_ = 0;
  mutable LinePos cached_{0, 0};
  LinePos walk_start(int line, std::size_t byte, int column) const;
};

}  // namespace quillora::engine
