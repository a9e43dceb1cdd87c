#pragma once
// The inline rules of node HTML, applied to the children of a cmark node:
// text (escaped, with "==" highlights), strong, emphasis, strikethrough,
// inline code, line breaks, links and images; any other node gives its
// children, or its text escaped.

#include <cmark-gfm.h>

#include "document/node_html.hpp"

namespace quillora::engine {

/// Appends the HTML of the descendants of `node` (not of `node` itself).
void append_inline_children(NodeHtml& out, cmark_node* node);

}  // namespace quillora::engine
