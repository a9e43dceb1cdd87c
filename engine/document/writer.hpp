#pragma once
// Mind tree to Markdown: one canonical layout of the tree ("-" bullets,
// "#" headings whose levels follow the tree, fixed blank-line rules) that
// parses back to the same tree. The result is a list of pieces that refer to
// the topics and contents it was given, so that the caller can join its own
// strings without a round trip of the text through this engine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/mind_tree.hpp"

namespace quillora::engine {

enum class WriterKind : std::uint8_t { Root = 0, Heading = 1, List = 2, Other = 3 };

/// A node to write. Nodes made in a view may lack metadata, or a level or
/// content in their metadata; the writer infers or fills what is missing.
struct WriterNode {
  std::string_view topic;
  std::string_view content;
  bool has_metadata = false;
  bool has_level = false;
  bool has_content = false;
  WriterKind kind = WriterKind::List;
  int level = 0;
  TaskState task = TaskState::None;
  std::uint32_t children_first = 0;
  std::uint32_t children_count = 0;
};

/// Node 0 is the root; children are ids in `children`.
struct WriterTree {
  std::vector<WriterNode> nodes;
  std::vector<std::uint32_t> children;
};

struct WriterOptions {
  int max_heading_level = 3;
  int list_indent = 2;
};

/// A piece of the written text: a literal (bytes of `WriteResult::literals`),
/// a run of `end - begin` spaces, or bytes of a node's topic or content.
struct Piece {
  enum class Source : std::uint8_t { Literal, Topic, Content, Spaces };
  Source source = Source::Literal;
  std::uint32_t node = 0;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

/// What the write did to each node's metadata: its kind, its level after
/// inference and filling, and the level it was written with (a heading that
/// is not deeper than its parent is moved below it).
struct WrittenMetadata {
  WriterKind kind;
  int level;
  int inferred_level;
};

/// The longest text a write may give, in bytes: the larger of a floor and a
/// multiple of the tree's own text (topics, contents, a line per node).
/// Every line is indented by its depth, so a deep chain's text grows with the
/// square of the depth (20,000 levels of "- " make 400 MB); past this size
/// the write is refused before any caller builds the text.
constexpr std::uint64_t kWriteBackFloorBytes = std::uint64_t{128} << 20;
constexpr std::uint64_t kWriteBackBytesPerTreeByte = 16;

/// The size limit of a write of `tree`.
std::uint64_t write_back_limit(const WriterTree& tree);

struct WriteResult {
  std::vector<Piece> pieces;
  std::string literals;
  std::vector<WrittenMetadata> metadata;
  /// Bytes of the written text, and the limit it was held to. A refused
  /// write has no pieces; its metadata is still inferred.
  std::uint64_t text_bytes = 0;
  std::uint64_t limit_bytes = 0;
  bool refused() const { return text_bytes > limit_bytes; }
};

/// Writes the tree. The text always ends with one "\n"; blank-line runs are
/// collapsed only where the writer joins pieces, never inside a topic or a
/// content text. A text over `write_back_limit` is refused (no pieces).
WriteResult mind_tree_to_markdown(const WriterTree& tree, const WriterOptions& options);

/// The text of a write, joined.
std::string join_pieces(const WriterTree& tree, const WriteResult& result);

/// The nesting indentation used for a `listIndent` setting: clamped to 2..5,
/// the range in which "- " items nest and item content stays in its item.
int effective_list_indent(int list_indent);

}  // namespace quillora::engine
