// A node's content blocks in the map: tables, CSV tables, diagrams and code;
// paragraphs, lists, quotes and raw HTML stay out of the map.

#include <cctype>

#include <cmark-gfm-core-extensions.h>

#include "document/inline_html.hpp"
#include "document/js_space.hpp"
#include "document/markdown.hpp"
#include "document/node_html.hpp"

namespace quillora::engine {
namespace {

// Writes the first row as the head and later rows as the body. Cell contents go through
// append_inline_children, which may also record anchor ranges in `out`, so the function takes the
// whole NodeHtml and not just its string.
void append_table(NodeHtml& out, cmark_node* table) {
  std::string& html = out.html;
  const std::uint8_t* align = cmark_gfm_extensions_get_table_alignments(table);
  const int columns = cmark_gfm_extensions_get_table_columns(table);
  html += "<table class=\"md-table\">";
  bool body = false;
  for (cmark_node* row = cmark_node_first_child(table); row != nullptr; row = cmark_node_next(row)) {
    const bool header = row == cmark_node_first_child(table);
    // The body opens at the first row after the header, so a table with only a header gets no
    // empty tbody; the same flag decides whether it is closed.
    if (!header && !body) html += "<tbody>", body = true;
    html += header ? "<thead><tr>" : "<tr>";
    const char* tag = header ? "th" : "td";
    int column = 0;
    for (cmark_node* cell = cmark_node_first_child(row); cell != nullptr; cell = cmark_node_next(cell), ++column) {
      ((html += '<') += tag);
      // The column test keeps the read inside the alignment array; a column without an alignment
      // gives 0 and no style.
      const char a = column < columns && align != nullptr ? static_cast<char>(align[column]) : 0;
      if (a == 'l') html += " style=\"text-align:left\"";
      if (a == 'c') html += " style=\"text-align:center\"";
      if (a == 'r') html += " style=\"text-align:right\"";
      html += '>';
      append_inline_children(out, cell);
      ((html += "</") += tag) += '>';
    }
    html += header ? "</tr></thead>" : "</tr>";
  }
  if (body) html += "</tbody>";
  html += "</table>";
}

// The first word of the fence info in lower case: " CSV sales" gives "csv". Trimming comes first,
// or leading white space would make the word empty. A block without info gives an empty string,
// which append_code writes as plain code.
std::string language_of(cmark_node* code) {
  std::string_view info = js_trim(cmark_node_get_fence_info(code));
  const std::size_t space = info.find_first_of(" \t\n");
  if (space != std::string_view::npos) info = info.substr(0, space);
  std::string lang(info);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lang;
}

void append_code(NodeHtml& out, cmark_node* code, bool diagram_hook) {
  const std::string lang = language_of(code);
  const std::string_view text = cmark_node_get_literal(code);
  if (lang == "csv") {
    out.html += csv_table_html(text);
  } else if (lang == "mermaid" && diagram_hook) {
    // The recorded range runs from the opening "<div" to just past "</div>". It holds offsets into
    // `out.html`, so later steps may append but must not insert anything before it.
    const auto start = static_cast<std::uint32_t>(out.html.size());
    out.html += "<div class=\"ql-mermaid\" data-ql-src=\"";
    // The source stands inside a quoted attribute here, so the escaping of double quotes is what
    // keeps it from ending early.
    append_escaped(out.html, text);
    out.html += "\">\xE2\x8F\xB3</div>";
    out.diagrams.push_back({{start, static_cast<std::uint32_t>(out.html.size())}, std::string(text)});
  } else {
    out.html += "<pre class=\"ql-code\"><code>";
    append_escaped(out.html, text);
    out.html += "</code></pre>";
  }
}

// False when `content` cannot hold a top-level table or code block: no "|",
// "`" or "~", and no line that opens with white space (an indented block).
// Such content, most often long prose, then costs a scan instead of a parse.
bool may_hold_blocks(std::string_view content) {
  if (content.find_first_of("|`~") != std::string_view::npos) return true;
  // Only the first character of each line is tested; a text whose last line has no line feed ends
  // the loop at the break.
  for (std::size_t at = 0; at < content.size();) {
    if (content[at] == ' ' || content[at] == '\t') return true;
    const std::size_t end = content.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace

NodeHtml content_blocks_to_html(std::string_view content, bool diagram_hook) {
  NodeHtml out;
  // A "|" in prose passes this test and merely costs a parse that finds nothing to write.
  if (content.empty() || !may_hold_blocks(content)) return out;
  const MarkdownDocument doc(content);
  out.html = "<div class=\"ql-blocks\">";
  const std::size_t empty = out.html.size();
  // Only the root's direct children are looked at, so a table or code block inside a list or quote
  // is not written.
  for (cmark_node* block = cmark_node_first_child(doc.root()); block != nullptr; block = cmark_node_next(block)) {
    if (is_table(block)) append_table(out, block);
    else if (cmark_node_get_type(block) == CMARK_NODE_CODE_BLOCK) append_code(out, block, diagram_hook);
  }
  // An unchanged size means that no block wrote anything, as with prose or an empty CSV block; the
  // result is then wholly empty instead of an empty wrapper.
  if (out.html.size() == empty) return {};
  out.html += "</div>";
  return out;
}

}  // namespace quillora::engine
