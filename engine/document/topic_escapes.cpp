#include "document/topic_escapes.hpp"

#include <cstring>
#include <string>

#include "document/markdown.hpp"

namespace quillora::engine {
namespace {

// Only a line opening with one of these can start a block in a topic; every
// other line is text, and is decided without a parse.
bool may_start_block(char c) { return c != '\0' && std::strchr("-+*_>#`~<=|:[0123456789", c) != nullptr; }

// The one item of the one list that `text` holds, or null.
cmark_node* only_item(const MarkdownDocument& doc) {
  cmark_node* list = cmark_node_first_child(doc.root());
  if (list == nullptr || cmark_node_next(list) != nullptr || cmark_node_get_type(list) != CMARK_NODE_LIST) return nullptr;
  cmark_node* item = cmark_node_first_child(list);
  return item != nullptr && cmark_node_next(item) == nullptr ? item : nullptr;
}

// True when `text` reads as one list item holding one paragraph (or, when
// `heading_too`, one heading).
bool reads_as_one_item_text(const std::string& text, bool heading_too) {
  const MarkdownDocument doc(text, MarkdownDocument::Detail::Blocks);
  cmark_node* item = only_item(doc);
  cmark_node* block = item != nullptr ? cmark_node_first_child(item) : nullptr;
  if (block == nullptr || cmark_node_next(block) != nullptr) return false;
  const cmark_node_type type = cmark_node_get_type(block);
  return type == CMARK_NODE_PARAGRAPH || (heading_too && type == CMARK_NODE_HEADING);
}

// True when the line after `previous` makes a table of the two.
bool makes_table(std::string_view previous, std::string_view line) {
  std::string text = "- ";
  ((text += previous) += "\n  ") += line;
  const MarkdownDocument doc(text, MarkdownDocument::Detail::Blocks);
  cmark_node* item = only_item(doc);
  for (cmark_node* b = item != nullptr ? cmark_node_first_child(item) : nullptr; b != nullptr; b = cmark_node_next(b)) {
    if (is_table(b)) return true;
  }
  return false;
}

}  // namespace

bool topic_line_starts_block(std::string_view previous, std::string_view line, bool one_line_topic) {
  if (line.empty() || !may_start_block(line[0])) return false;
  if (previous.empty()) return !reads_as_one_item_text("- " + std::string(line), one_line_topic);
  // Written lines after the first stand at the start of a line; a topic read
  // from an indented item may also hold them indented into the item.
  for (std::string_view gap : {"\n", "\n  "}) {
    if (!reads_as_one_item_text("- a" + std::string(gap) + std::string(line), false)) return true;
  }
  return line.find_first_of("|:-") != std::string_view::npos && makes_table(previous, line);
}

std::size_t topic_escape_at(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  if (digits > 0 && digits < line.size() && (line[digits] == '.' || line[digits] == ')')) return digits;
  return 0;
}

}  // namespace quillora::engine
