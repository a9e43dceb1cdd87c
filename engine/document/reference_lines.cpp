/*
 * Rebuilds the front paragraph as cmark would hold it, lets cmark's own definition parser eat from
 * its start, and counts the line breaks eaten. The reference map exists only because that parser
 * fills one, and it is freed unread.
 */
#include "document/reference_lines.hpp"

#include <string>

#include <cmark-gfm.h>
#include <inlines.h>
#include <references.h>

namespace quillora::engine {

int leading_reference_lines(const SourceLines& lines, int first_line, std::size_t first_byte, int last_line) {
  const std::string_view text = lines.text();
  if (first_byte >= text.size() || text[first_byte] != '[') return 0;

  // The paragraph's text as cmark holds it: each line from its first
  // character that is not a space or tab, NUL bytes widened to U+FFFD.
  std::string content;
  for (int line = first_line; line <= last_line; ++line) {
    std::size_t from = line == first_line ? first_byte : lines.skip_spaces(line, {lines.begin(line), 0}).byte;
    for (std::size_t i = from; i < lines.end(line); ++i) {
      if (text[i] == '\0') content += "\xEF\xBF\xBD";
      else content += text[i];
    }
    content += '\n';
  }

  cmark_mem* mem = cmark_get_default_mem_allocator();
  cmark_map* refs = cmark_reference_map_new(mem);
  cmark_chunk chunk{reinterpret_cast<unsigned char*>(content.data()), static_cast<bufsize_t>(content.size()), 0};
  std::size_t consumed = 0;
  while (chunk.len > 0 && chunk.data[0] == '[') {
    const bufsize_t pos = cmark_parse_reference_inline(mem, &chunk, refs);
    // Zero means no definition starts here, so the rest is ordinary paragraph text.
    if (pos == 0) break;
    chunk.data += pos;
    chunk.len -= pos;
    consumed += static_cast<std::size_t>(pos);
  }
  cmark_map_free(refs);

  int count = 0;
  // Every rebuilt line ends in one '\n', whatever break the source used: "[a]: /x", "[b]: /y",
  // "text" consumes 16 bytes with two breaks, giving 2.
  for (std::size_t i = 0; i < consumed; ++i) count += content[i] == '\n';
  return count;
}

}  // namespace quillora::engine
