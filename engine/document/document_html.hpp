#pragma once
// A whole Markdown document as HTML, the way copy as HTML and print want it:
// cmark-gfm's HTML writer with the engine's extensions (tables, task lists,
// strikethrough, autolink literals, footnotes). Raw HTML that stands in the
// Markdown is kept or dropped (dropped: gone without a trace, and addresses
// of unsafe schemes are emptied).
//
// The alt attribute of each Markdown image is reported (its range in the
// HTML and its plain text), so that the caller can apply its own image-size
// notation; images written as raw HTML are not reported.

#include <string>
#include <string_view>
#include <vector>

#include "document/mind_tree.hpp"

namespace quillora::engine {

struct DocumentHtml {
  std::string html;
  struct ImageAlt {
    Span value;        ///< the attribute's value in `html`, between its quotes
    std::string text;  ///< the value unescaped
  };
  std::vector<ImageAlt> image_alts;
};

DocumentHtml document_html(std::string_view markdown, bool keep_raw_html);

}  // namespace quillora::engine
