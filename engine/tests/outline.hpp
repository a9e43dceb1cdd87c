#pragma once
// Helpers shared by the engine tests.

#include <string>
#include <string_view>

#include "document/materialize.hpp"
#include "document/tree_outline.hpp"
#include "document/writer.hpp"

namespace quillora::engine::testing {

/// The outline of the mind tree of `body` (root titled "Untitled").
inline std::string outline(std::string_view body) {
  return tree_outline(materialize(markdown_to_mind_tree(body), body, "Untitled"));
}

/// `body` parsed and written back with `options`.
inline std::string rewrite(std::string_view body, WriterOptions options = {}) {
  const OwnedTree tree = materialize(markdown_to_mind_tree(body), body, "Untitled");
  const WriterTree input = writer_input(tree);
  return join_pieces(input, mind_tree_to_markdown(input, options));
}

}  // namespace quillora::engine::testing
