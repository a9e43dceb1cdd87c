#pragma once
// cmark takes link reference definitions off the front of a paragraph but
// leaves the paragraph's start position where the definitions began. This
// finds how many of the paragraph's lines they fill.

#include <cstddef>

#include "document/source_lines.hpp"

namespace quillora::engine {

/// The number of lines, from `first_line` (whose text starts at byte
/// `first_byte`) to `last_line`, that link reference definitions fill at the
/// start of the paragraph there.
int leading_reference_lines(const SourceLines& lines, int first_line, std::size_t first_byte, int last_line);

}  // namespace quillora::engine
