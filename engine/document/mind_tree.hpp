#pragma once
// The mind tree of a Markdown body, as positions into that body: the engine
// decides what every node is and which source text forms its topic and its
// content; the caller slices the text itself, so nothing is copied here.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillora::engine {

enum class NodeKind : std::uint8_t { Root = 0, Heading = 1, List = 2 };

enum class TaskState : std::uint8_t { None = 0, Todo, Done, Cancelled, Doing, Review, Important };

/// The state a task marker character stands for, or None.
TaskState task_state_from_char(char32_t marker);
/// The character written for a state (" " for todo, "x" for done, ...).
char task_char_from_state(TaskState state);
/// The state's name as the interface spells it ("todo", "done", ...), or "".
std::string_view task_state_name(TaskState state);

/// A byte range of the body.
struct Span {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

/// One line of a node's content: `indent` spaces, then the text of `text`.
/// An empty line (no indent, empty span) separates blocks or stands inside one.
struct ContentLine {
  std::uint32_t indent = 0;
  Span text;
};

struct TreeNode {
  NodeKind kind = NodeKind::List;
  int level = 0;
  int line = 0;            ///< 1-based first line; 0 for a root made from the title
  int topic_end_line = 0;  ///< the line that ends the topic; 0 when the topic has no source
  TaskState task = TaskState::None;
  std::int32_t parent = -1;
  std::uint32_t topic_first = 0, topic_count = 0;      ///< spans in `MindTree::topic_spans`
  std::uint32_t content_first = 0, content_count = 0;  ///< lines in `MindTree::content_lines`
  std::uint32_t children_first = 0, children_count = 0;  ///< ids in `MindTree::children`
};

/// Nodes are stored in the order they were made, which is the order of their
/// ids; the root is node 0. A topic is its spans run together (backslashes of
/// escaped brackets, parentheses and "!" fall between spans); no span means a
/// blank topic (" "), or the title for a root made from it.
struct MindTree {
  std::vector<TreeNode> nodes;
  std::vector<Span> topic_spans;
  std::vector<ContentLine> content_lines;
  std::vector<std::uint32_t> children;
  bool root_from_title = true;
};

/// Parses a Markdown body into its mind tree. Never fails.
MindTree markdown_to_mind_tree(std::string_view body);

}  // namespace quillora::engine
