/*
 * Builds node keys in two passes: first each child is numbered among its equal siblings, then keys
 * are joined from the root down. A node that the root does not reach keeps an empty key.
 */
#include "document/node_keys.hpp"

#include <string_view>
#include <unordered_map>

namespace quillora::engine {

std::vector<std::uint32_t> segment_repeats(const WriterTree& tree) {
  std::vector<std::uint32_t> repeats(tree.nodes.size(), 0);
  std::unordered_map<std::string_view, std::uint32_t> seen;
  for (const WriterNode& parent : tree.nodes) {
    if (parent.children_count < 2) continue;
    seen.clear();
    for (std::uint32_t k = 0; k < parent.children_count; ++k) {
      const std::uint32_t child = tree.children[parent.children_first + k];
      // The old count is stored, then raised: three equal siblings get 0, 1 and 2, and the first
      // shows no suffix.
      repeats[child] = seen[tree.nodes[child].topic]++;
    }
  }
  return repeats;
}

std::vector<std::string> node_keys(const WriterTree& tree) {
  std::vector<std::string> keys(tree.nodes.size());
  if (tree.nodes.empty()) return keys;
  const std::vector<std::uint32_t> repeats = segment_repeats(tree);
  keys[0] = "ROOT";
  std::vector<std::uint32_t> order{0};
  // Breadth first, so a parent's key is complete before its children copy it; indexing stays valid
  // while the list grows.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const WriterNode& parent = tree.nodes[order[i]];
    for (std::uint32_t k = 0; k < parent.children_count; ++k) {
      const std::uint32_t child = tree.children[parent.children_first + k];
      keys[child] = keys[order[i]];
      keys[child] += tree.nodes[child].topic;
      if (repeats[child] > 0) keys[child] += '#' + std::to_string(repeats[child]);
      order.push_back(child);
    }
  }
  return keys;
}

}  // namespace quillora::engine
