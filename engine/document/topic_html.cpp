// A topic's inline HTML: each top-level block of the topic's Markdown gives
// its inline content (a heading in a sized span), joined by one space.

#include "document/inline_html.hpp"
#include "document/js_space.hpp"
#include "document/markdown.hpp"
#include "document/node_html.hpp"
#include "document/simple_topic.hpp"

namespace quillora::engine {
namespace {

// The first `chars` characters (code points) of UTF-8 `text`, or all of it.
std::string_view first_chars(std::string_view text, std::size_t chars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each character starts at a byte that is not a continuation byte (10xxxxxx).
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == chars) return text.substr(0, i);
  }
  return text;
}

}  // namespace

void append_topic_html(NodeHtml& out, std::string_view topic, std::size_t shown_chars) {
  if (shown_chars > 0) {
    const std::string_view shown = first_chars(topic, shown_chars);
    if (shown.size() < topic.size()) {
      append_topic_html(out, shown);
      out.html += "\xE2\x80\xA6";  // "…"
      return;
    }
  }
  if (topic.empty() || append_simple_topic_html(out.html, topic)) return;
  append_parsed_topic_html(out, topic);
}

void append_parsed_topic_html(NodeHtml& out, std::string_view topic) {
  std::string& html = out.html;
  const std::size_t begin = html.size();
  const std::size_t first_range = out.anchor_text.size();
  if (topic.empty()) return;
  const MarkdownDocument doc(topic);
  for (cmark_node* block = cmark_node_first_child(doc.root()); block != nullptr; block = cmark_node_next(block)) {
    const std::size_t before = html.size();
    if (before > begin) html += ' ';
    const std::size_t start = html.size();
    switch (cmark_node_get_type(block)) {
      case CMARK_NODE_HEADING: {
        const char level = static_cast<char>('0' + cmark_node_get_heading_level(block));
        ((html += "<span class=\"md-h md-h") += level) += "\">";
        append_inline_children(out, block);
        html += "</span>";
        break;
      }
      case CMARK_NODE_CODE_BLOCK:
      case CMARK_NODE_HTML_BLOCK: append_escaped(html, cmark_node_get_literal(block)); break;
      default: append_inline_children(out, block);
    }
    if (html.size() == start) html.resize(before);  // a block that gives nothing adds no space
  }
  // Trim, moving the reported text ranges with the text.
  const std::string_view rendered = std::string_view(html).substr(begin);
  const std::size_t lead = leading_js_space(rendered);
  const std::size_t trail = trailing_js_space(rendered.substr(lead));
  html.erase(begin, lead);
  html.resize(html.size() - trail);
  for (std::size_t k = first_range; k < out.anchor_text.size(); ++k) {
    Span& s = out.anchor_text[k];
    const auto clamp = [&](std::uint32_t at) {
      const std::size_t shifted = at >= begin + lead ? at - lead : begin;
      return static_cast<std::uint32_t>(std::min(shifted, html.size()));
    };
    s = {clamp(s.begin), clamp(s.end)};
  }
  if (html.size() == begin) {
    out.anchor_text.resize(first_range);
    append_escaped(html, topic);
  }
}

NodeHtml topic_to_html(std::string_view topic, std::size_t shown_chars) {
  NodeHtml out;
  append_topic_html(out, topic, shown_chars);
  return out;
}

}  // namespace quillora::engine
