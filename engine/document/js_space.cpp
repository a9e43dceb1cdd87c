/*
 * Measures and trims white space at the ends of UTF-8 text, once by the JavaScript definition,
 * which needs decoded code points, and once by a narrower set for Markdown.
 */
#include "document/js_space.hpp"

namespace quillora::engine {

bool is_js_space(std::uint32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::size_t leading_js_space(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const Decoded d = decode_utf8(text, i);
    // Malformed bytes decode to U+FFFD, which is not white space, so they end the scan.
    if (!is_js_space(d.code_point)) break;
    i += d.length;
  }
  return i;
}

std::size_t trailing_js_space(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    // Step back to the start of the last sequence (at most three continuation bytes).
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) >> 6) == 2) --start;
    const Decoded d = decode_utf8(text, start);
    // A space followed by a stray byte 80 decodes at the space with length 1, short of the end at
    // 2.
    if (start + d.length != end) {  // a stray continuation byte: not white space
      break;
    }
    if (!is_js_space(d.code_point)) break;
    end = start;
  }
  return text.size() - end;
}

// Only four ASCII characters count, so a no-break space stays.
std::size_t trailing_markdown_space(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return text.size() - end;
}

std::string_view js_trim(std::string_view text) {
  const std::size_t lead = leading_js_space(text);
  // The lead goes first, so text of nothing but white space is already empty when its tail is
  // measured and is not trimmed twice.
  text.remove_prefix(lead);
  text.remove_suffix(trailing_js_space(text));
  return text;
}

}  // namespace quillora::engine
