#include "document/document_html.hpp"

#include <algorithm>
#include <optional>

#include <cmark-gfm-core-extensions.h>

#include "document/markdown.hpp"
#include "document/scratch_memory.hpp"
#include "document/source_lines.hpp"

namespace quillora::engine {
namespace {

// Bytes that never occur in valid UTF-8, so never in HTML written from a
// parse that validated its input: they mark where an alt text begins and ends.
constexpr char kAltOpen = '\xFF';
constexpr char kAltClose = '\xFE';

bool inside_image(cmark_node* node) {
  for (cmark_node* up = cmark_node_parent(node); up != nullptr; up = cmark_node_parent(up)) {
    if (cmark_node_get_type(up) == CMARK_NODE_IMAGE) return true;
  }
  return false;
}

// cmark's task-list extension ticks an item when "[x]" stands anywhere on its
// line; the box's own character decides. Nothing but the list marker and
// white space comes before the box, so the first "[" from the item's start is it.
void tick_from_own_marker(cmark_node* item, const SourceLines& lines) {
  const std::string_view text = lines.text();
  const std::size_t start = lines.offset(cmark_node_get_start_line(item), cmark_node_get_start_column(item));
  const std::size_t box = text.find('[', start);
  if (box == std::string_view::npos || box + 1 >= text.size()) return;
  const char mark = text[box + 1];
  cmark_gfm_extensions_set_tasklist_item_checked(item, mark == 'x' || mark == 'X');
}

void wrap_alt(cmark_node* image, cmark_mem* mem) {
  cmark_node* open = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
  cmark_node* close = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
  cmark_node_set_literal(open, std::string(1, kAltOpen).c_str());
  cmark_node_set_literal(close, std::string(1, kAltClose).c_str());
  cmark_node_prepend_child(image, open);
  cmark_node_append_child(image, close);
}

// The text of an attribute value as cmark escaped it ("&", "<", ">", '"').
std::string unescape(std::string_view value) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    bool entity = false;
    if (value[i] == '&') {
      for (const auto& [name, c] : kEntities) {
        if (value.substr(i, name.size()) == name) {
          out += c;
          i += name.size() - 1;
          entity = true;
          break;
        }
      }
    }
    if (!entity) out += value[i];
  }
  return out;
}

// Takes the marks out of `marked`, noting the ranges they enclosed.
DocumentHtml unmark(std::string_view marked) {
  DocumentHtml out;
  out.html.reserve(marked.size());
  std::size_t open = 0;
  for (std::size_t at = 0; at < marked.size();) {
    const std::size_t mark = std::min(marked.find_first_of("\xFE\xFF", at), marked.size());
    out.html.append(marked, at, mark - at);
    if (mark == marked.size()) break;
    if (marked[mark] == kAltOpen) {
      open = out.html.size();
    } else {
      const Span value{static_cast<std::uint32_t>(open), static_cast<std::uint32_t>(out.html.size())};
      out.image_alts.push_back({value, unescape(std::string_view(out.html).substr(open))});
    }
    at = mark + 1;
  }
  return out;
}

}  // namespace

DocumentHtml document_html(std::string_view markdown, bool keep_raw_html) {
  const MarkdownDocument doc(markdown, ParseDetail::Full, CMARK_OPT_VALIDATE_UTF8);
  std::optional<SourceLines> lines;  // only documents with task items need them
  cmark_mem* mem = scratch_allocator();
  std::vector<cmark_node*> raw_html;
  std::vector<cmark_node*> images;
  cmark_iter* iter = cmark_iter_new(doc.root());
  for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (ev != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter);
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_HTML_BLOCK || type == CMARK_NODE_HTML_INLINE) raw_html.push_back(node);
    else if (type == CMARK_NODE_IMAGE && !inside_image(node)) images.push_back(node);
    else if (is_task_item(node)) tick_from_own_marker(node, lines ? *lines : lines.emplace(markdown));
  }
  cmark_iter_free(iter);
  if (!keep_raw_html) {
    for (cmark_node* node : raw_html) cmark_node_unlink(node);
  }
  for (cmark_node* image : images) wrap_alt(image, mem);
  // Without raw HTML there is nothing for cmark to omit; its safe mode still
  // empties addresses of unsafe schemes.
  return unmark(render_html(doc.root(), keep_raw_html ? CMARK_OPT_UNSAFE : CMARK_OPT_DEFAULT));
}

}  // namespace quillora::engine
