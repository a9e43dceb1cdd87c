#pragma once
// cmark-gfm as the engine uses it: CommonMark with the GitHub extensions
// (tables, strikethrough, autolink literals, task items) and footnotes, with
// source positions.

#include <string>
#include <string_view>

#include <cmark-gfm.h>

#include "document/scratch_memory.hpp"

namespace quillora::engine {

/// How much of the Markdown to parse. `Blocks` parses the block structure
/// alone: the text of paragraphs and headings is not parsed into inlines
/// (the mind tree needs only where blocks lie, and inlines are most of
/// cmark's work).
enum class ParseDetail { Full, Blocks };

/// A parsed Markdown document, its nodes in scratch memory that is reused
/// once the document (and any other scratch user) is gone.
class MarkdownDocument {
 public:
  using Detail = ParseDetail;
  /// `options` are further cmark parse options (CMARK_OPT_...).
  explicit MarkdownDocument(std::string_view text, Detail detail = Detail::Full, int options = 0);
  MarkdownDocument(const MarkdownDocument&) = delete;
  MarkdownDocument& operator=(const MarkdownDocument&) = delete;

  cmark_node* root() const { return root_; }

 private:
  ScratchScope scope_;
  cmark_node* root_;
};

/// cmark-gfm's HTML of a parsed document, its extensions' nodes included;
/// `options` are cmark render options (CMARK_OPT_UNSAFE keeps raw HTML).
std::string render_html(cmark_node* root, int options);

/// The node types that the syntax extensions add.
bool is_table(cmark_node* node);
bool is_table_row(cmark_node* node);
bool is_strikethrough(cmark_node* node);
/// True when cmark's task-list extension took the item's "[ ]" or "[x]".
bool is_task_item(cmark_node* node);

}  // namespace quillora::engine
