#pragma once
// A mind tree with its texts copied out of the body: the engine's own
// counterpart of the interface's node objects, for native callers (tests,
// the fuzzer, the benchmark) and as input to the writer.

#include <string>
#include <string_view>
#include <vector>

#include "document/mind_tree.hpp"
#include "document/writer.hpp"

namespace quillora::engine {

struct OwnedNode {
  std::string topic;
  std::string content;
  NodeKind kind = NodeKind::List;
  int level = 0;
  int line = 0;
  TaskState task = TaskState::None;
  std::vector<std::uint32_t> children;
};

/// Node 0 is the root.
struct OwnedTree {
  std::vector<OwnedNode> nodes;
};

/// The texts of `tree` sliced from `body`; a root made from the title gets `title`.
OwnedTree materialize(const MindTree& tree, std::string_view body, std::string_view title);

/// The topic of node `id`, its spans run together (" " when it has none).
std::string topic_text(const MindTree& tree, std::uint32_t id, std::string_view body);
/// The content of node `id`, its lines joined.
std::string content_text(const MindTree& tree, std::uint32_t id, std::string_view body);

/// The writer's view of an owned tree (every node with full metadata).
WriterTree writer_input(const OwnedTree& tree);

}  // namespace quillora::engine
