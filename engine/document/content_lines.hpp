#pragma once
// Turns the source lines of blocks that are not nodes into a node's content:
// top-level blocks stay as written; blocks inside a list item lose the item's
// indentation (tabs there expanded to spaces) and any indentation of their
// own that carries no meaning, so that writing them back under an item at
// any indentation gives the same text again.

#include <vector>

#include "document/mind_tree.hpp"
#include "document/source_lines.hpp"

namespace quillora::engine {

/// Where the lines of a node container start: the whole line at the top
/// level, or after a list item's marker and indentation.
struct ContainerLayout {
  int content_column = 0;     ///< the item's content column; 0 at the top level
  int marker_line = 0;        ///< the item's first line (0 at the top level)
  std::size_t first_byte = 0;  ///< where the item's own text starts on its first line
};

class ContentBuilder {
 public:
  /// Appends to `out`, whose lines from `first` on are the content being built.
  ContentBuilder(const SourceLines& lines, std::vector<ContentLine>& out, std::size_t first = 0)
      : lines_(lines), out_(out), first_(first) {}

  /// Appends lines `first`..`last` as one block, after one empty line when
  /// the content already holds a block. `indented_code` blocks keep four
  /// columns of indentation. Trailing white space is trimmed; a block that
  /// trims away to nothing leaves no trace.
  void add_block(const ContainerLayout& layout, int first, int last, bool indented_code);

 private:
  const SourceLines& lines_;
  std::vector<ContentLine>& out_;
  std::size_t first_;
};

/// Where a container's text on `line` starts (its indentation consumed).
LinePos container_line_start(const SourceLines& lines, const ContainerLayout& layout, int line);

}  // namespace quillora::engine
