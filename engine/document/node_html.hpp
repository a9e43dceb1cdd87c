#pragma once
// HTML of a mind-map node: a topic as rich inline text, and the tables, CSV
// tables, diagrams and code blocks of its content. Everything taken from the
// document is escaped; raw HTML shows as text; link and image addresses pass
// a scheme check.
//
// Two things are left to the caller, which owns them: anchor references in
// text (their id rules), for which the byte ranges of text that may hold one
// are reported, and drawings of diagrams, whose placeholders are reported
// with their sources.

#include <string>
#include <string_view>
#include <vector>

#include "document/mind_tree.hpp"

namespace quillora::engine {

struct NodeHtml {
  std::string html;
  /// Byte ranges of `html` written from document text that holds "[[".
  std::vector<Span> anchor_text;
  struct Diagram {
    Span placeholder;  ///< the placeholder element in `html`
    std::string source;
  };
  std::vector<Diagram> diagrams;
};

/// Inline HTML of a topic (without its trailing anchor definition, which the
/// caller renders); the escaped topic when the Markdown gives nothing. With
/// `shown_chars`, a topic of more characters gives the HTML of its first
/// `shown_chars` characters and an ellipsis ("…"): a node shows no more.
NodeHtml topic_to_html(std::string_view topic, std::size_t shown_chars = 0);
/// The same, appended to `out` (whose anchor ranges then count from its start).
void append_topic_html(NodeHtml& out, std::string_view topic, std::size_t shown_chars = 0);
/// The same without a limit, always through the Markdown parse: what the
/// shortcut for simple topics must equal.
void append_parsed_topic_html(NodeHtml& out, std::string_view topic);

/// HTML of the tables and code blocks of a node's content, in a "ql-blocks"
/// element, or "" when there are none. With `diagram_hook`, "mermaid" code
/// blocks become placeholders that the caller draws.
NodeHtml content_blocks_to_html(std::string_view content, bool diagram_hook);

/// A CSV table of a code block's text with the class `class_name` (the map's
/// "md-table ql-csv" unless told), or "" without rows.
std::string csv_table_html(std::string_view code, std::string_view class_name = "md-table ql-csv");

/// Appends `text` with "&", "<", ">" and '"' escaped.
void append_escaped(std::string& out, std::string_view text);

}  // namespace quillora::engine
