/*
 * Turns a tree of positions into one that owns its texts, and that into the flat form the writer
 * takes. The slicing helpers cut topics and content out of the body, so it must be the same text
 * the tree was parsed from. Node ids stay the same in all three forms.
 */
#include "document/materialize.hpp"

namespace quillora::engine {

std::string topic_text(const MindTree& tree, std::uint32_t id, std::string_view body) {
  const TreeNode& n = tree.nodes[id];
  std::string topic;
  for (std::uint32_t k = 0; k < n.topic_count; ++k) {
    const Span s = tree.topic_spans[n.topic_first + k];
    topic += body.substr(s.begin, s.end - s.begin);
  }
  return topic.empty() ? std::string(" ") : topic;
}

std::string content_text(const MindTree& tree, std::uint32_t id, std::string_view body) {
  const TreeNode& n = tree.nodes[id];
  std::string content;
  for (std::uint32_t k = 0; k < n.content_count; ++k) {
    const ContentLine& l = tree.content_lines[n.content_first + k];
    // The break goes before each line but the first, so three lines give two breaks and no
    // trailing one.
    if (k > 0) content += '\n';
    content.append(l.indent, ' ');
    content += body.substr(l.text.begin, l.text.end - l.text.begin);
  }
  return content;
}

OwnedTree materialize(const MindTree& tree, std::string_view body, std::string_view title) {
  OwnedTree out;
  out.nodes.resize(tree.nodes.size());
  for (std::uint32_t id = 0; id < tree.nodes.size(); ++id) {
    const TreeNode& n = tree.nodes[id];
    OwnedNode& o = out.nodes[id];
    o.topic = id == 0 && tree.root_from_title ? std::string(title) : topic_text(tree, id, body);
    o.content = content_text(tree, id, body);
    o.kind = n.kind;
    o.level = n.level;
    o.line = n.line;
    o.task = n.task;
    o.children.assign(tree.children.begin() + n.children_first,
                      tree.children.begin() + n.children_first + n.children_count);
  }
  return out;
}

WriterTree writer_input(const OwnedTree& tree) {
  WriterTree w;
  w.nodes.reserve(tree.nodes.size());
  for (const OwnedNode& o : tree.nodes) {
    WriterNode n;
    n.topic = o.topic;
    n.content = o.content;
    n.has_metadata = n.has_level = n.has_content = true;
    // The cast carries the number over, so WriterKind must number its values as NodeKind does.
    n.kind = static_cast<WriterKind>(o.kind);
    n.level = o.level;
    n.task = o.task;
    // Taken before the insert below: with 3 ids already listed and 2 children, the node gets first
    // 3, count 2.
    n.children_first = static_cast<std::uint32_t>(w.children.size());
    n.children_count = static_cast<std::uint32_t>(o.children.size());
    w.children.insert(w.children.end(), o.children.begin(), o.children.end());
    w.nodes.push_back(n);
  }
  return w;
}

}  // namespace quillora::engine
