#pragma once
// White space as JavaScript's String.prototype.trim sees it, over UTF-8 text,
// so that trimming done here agrees with trimming done in the interface.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/utf8.hpp"

namespace quillora::engine {

/// True for the code points that JavaScript counts as white space or line
/// terminators (the set `\s` matches).
bool is_js_space(std::uint32_t code_point);

/// Length in bytes of the JavaScript white space at the end of `text`.
std::size_t trailing_js_space(std::string_view text);

/// Length in bytes of the JavaScript white space at the start of `text`.
std::size_t leading_js_space(std::string_view text);

/// Length in bytes of the spaces, tabs and line breaks at the end of
/// `text`: the white space Markdown itself knows. Other white space (a form
/// feed, a no-break space) can be text to Markdown, so content keeps it.
std::size_t trailing_markdown_space(std::string_view text);

/// `text` without JavaScript white space at either end.
std::string_view js_trim(std::string_view text);

/// True when `text` is empty after trimming.
inline bool is_js_blank(std::string_view text) { return leading_js_space(text) == text.size(); }

}  // namespace quillora::engine
