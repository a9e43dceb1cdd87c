/*
 * Renders a node tree as text by walking it depth first from node 0 with an explicit stack, so
 * deep nesting uses heap memory rather than call depth. Each node gives one line, indented two
 * spaces per level, and line feeds inside its text are escaped so that they cannot split that
 * line.
 */
#include "document/tree_outline.hpp"

#include <utility>
#include <vector>

namespace quillora::engine {
namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '"' || c == '\\') (out += '\\') += c;
    else out += c;
  }
  return out + '"';
}

std::string_view kind_name(NodeKind kind) {
  switch (kind) {
    case NodeKind::Root: return "root";
    case NodeKind::Heading: return "heading";
    default: return "list";
  }
}

}  // namespace

std::string tree_outline(const OwnedTree& tree) {
  std::string out;
  if (tree.nodes.empty()) return out;
  std::vector<std::pair<std::uint32_t, int>> stack{{0, 0}};
  while (!stack.empty()) {
    const auto [id, depth] = stack.back();
    stack.pop_back();
    const OwnedNode& n = tree.nodes[id];
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += kind_name(n.kind);
    out += ':' + std::to_string(n.level);
    if (n.task != TaskState::None) (out += " [") += task_state_name(n.task), out += ']';
    if (n.line != 0) out += " @" + std::to_string(n.line);
    out += ' ' + quoted(n.topic);
    if (!n.content.empty()) out += " | " + quoted(n.content);
    out += '\n';
    // Children go on in reverse, so the first child is popped next and its whole subtree is
    // printed before its sibling.
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.push_back({*it, depth + 1});
  }
  return out;
}

}  // namespace quillora::engine
