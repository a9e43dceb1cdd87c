#pragma once
// Lines of a list item's topic that Markdown would read as a block of their
// own ("- dash", "1. num", "> quote", "```", "---", "<!-- c -->",
// "[x]: http://y", a table's delimiter row, a setext underline). The writer
// puts a backslash before such a line's marker, and reading a topic takes
// that backslash away again, so a topic goes through the text unchanged.

#include <cstddef>
#include <string_view>

namespace quillora::engine {

/// Whether `line` (a line of a list item's topic without its leading white
/// space) would start a block of its own where the writer puts it: right
/// after "- " when `previous` is empty, else on the line after the topic line
/// `previous` (as written). A heading on the first line counts only in a
/// topic of several lines: a one-line heading is the item's topic itself.
bool topic_line_starts_block(std::string_view previous, std::string_view line, bool one_line_topic);

/// Where the backslash goes that keeps such a line text: before the "." or
/// ")" of an ordered list marker, else before the line's first character.
std::size_t topic_escape_at(std::string_view line);

}  // namespace quillora::engine
