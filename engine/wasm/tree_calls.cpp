// Parse, write and node-key calls over flat int32 records.

#include <algorithm>

#include "core/utf16_index.hpp"
#include "document/csv.hpp"
#include "document/mind_tree.hpp"
#include "document/node_keys.hpp"
#include "document/writer.hpp"
#include "wasm/calls.hpp"

namespace quillora::engine::wasm {
namespace {

constexpr int kNodeFields = 12;   // per parsed node, see parse_tree
constexpr int kInputFields = 9;   // per node of a tree to write, see read_tree

std::int32_t i32(std::size_t v) { return static_cast<std::int32_t>(v); }

// A tree to write (or to key): per node, in preorder, `parent`, flags (1 has
// metadata, 2 has a level, 4 has content), kind, level, task, and the UTF-8
// byte ranges of its topic and content in the text buffer.
WriterTree read_tree(std::string_view text, std::uint32_t node_count) {
  const std::int32_t* in = inputs().ints.data();
  WriterTree tree;
  tree.nodes.resize(node_count);
  std::vector<std::vector<std::uint32_t>> kids(node_count);
  for (std::uint32_t i = 0; i < node_count; ++i) {
    const std::int32_t* r = in + static_cast<std::size_t>(i) * kInputFields;
    WriterNode& n = tree.nodes[i];
    n.has_metadata = (r[1] & 1) != 0;
    n.has_level = (r[1] & 2) != 0;
    n.has_content = (r[1] & 4) != 0;
    n.kind = static_cast<WriterKind>(r[2] >= 0 && r[2] <= 3 ? r[2] : 3);
    n.level = r[3];
    n.task = static_cast<TaskState>(r[4] >= 0 && r[4] <= 6 ? r[4] : 0);
    n.topic = text.substr(static_cast<std::size_t>(r[5]), static_cast<std::size_t>(r[6] - r[5]));
    n.content = text.substr(static_cast<std::size_t>(r[7]), static_cast<std::size_t>(r[8] - r[7]));
    if (i > 0 && r[0] >= 0 && static_cast<std::uint32_t>(r[0]) < i) kids[static_cast<std::size_t>(r[0])].push_back(i);
  }
  for (std::uint32_t i = 0; i < node_count; ++i) {
    tree.nodes[i].children_first = static_cast<std::uint32_t>(tree.children.size());
    tree.nodes[i].children_count = static_cast<std::uint32_t>(kids[i].size());
    tree.children.insert(tree.children.end(), kids[i].begin(), kids[i].end());
  }
  return tree;
}

}  // namespace

// [length, nodes, root from title, spans, lines, children], then per node
// kind, level, line, topic end line, task, parent, first span, spans, first
// line, lines, first child, children; the spans (begin, end), the content
// lines (indent, begin, end), and the children's ids. Offsets are UTF-16.
std::uintptr_t parse_tree(std::uint32_t text_length) {
  const std::string_view body = inputs().text_view(text_length);
  const MindTree tree = markdown_to_mind_tree(body);
  const Utf16Index utf16(body);
  auto& out = result();
  out.clear();
  out.reserve(6 + tree.nodes.size() * kNodeFields + tree.topic_spans.size() * 2 + tree.content_lines.size() * 3 +
              tree.children.size());
  out.insert(out.end(), {0, i32(tree.nodes.size()), tree.root_from_title ? 1 : 0, i32(tree.topic_spans.size()),
                         i32(tree.content_lines.size()), i32(tree.children.size())});
  for (const TreeNode& n : tree.nodes) {
    out.insert(out.end(), {static_cast<std::int32_t>(n.kind), n.level, n.line, n.topic_end_line,
                           static_cast<std::int32_t>(n.task), n.parent, i32(n.topic_first), i32(n.topic_count),
                           i32(n.content_first), i32(n.content_count), i32(n.children_first), i32(n.children_count)});
  }
  for (const Span& s : tree.topic_spans) out.insert(out.end(), {i32(utf16.to_utf16(s.begin)), i32(utf16.to_utf16(s.end))});
  for (const ContentLine& l : tree.content_lines) {
    out.insert(out.end(), {i32(l.indent), i32(utf16.to_utf16(l.text.begin)), i32(utf16.to_utf16(l.text.end))});
  }
  for (std::uint32_t c : tree.children) out.push_back(i32(c));
  return finish_result();
}

// [length, pieces (-1 when the text is over its limit), literal length, the
// text's size and its limit in KiB rounded up], then per piece source (0
// literal, 1 topic, 2 content, 3 spaces), node, begin, end (UTF-16 within the
// node's text or the literals; spaces: end - begin of them); per node its
// kind, inferred level and written level; then the literals' character codes.
std::uintptr_t write_tree(std::uint32_t text_length, std::uint32_t node_count, int max_heading_level, int list_indent) {
  const std::string_view text = inputs().text_view(text_length);
  auto& out = result();
  out.assign(1, 0);
  if (node_count == 0) return finish_result();
  const WriterTree tree = read_tree(text, node_count);
  const WriteResult written = mind_tree_to_markdown(tree, {max_heading_level, list_indent});
  const Utf16Index utf16(text);
  auto within = [&](std::string_view field, std::uint32_t byte) {
    const auto start = static_cast<std::size_t>(field.data() - text.data());
    return i32(utf16.to_utf16(start + byte) - utf16.to_utf16(start));
  };
  auto kib = [](std::uint64_t bytes) { return static_cast<std::int32_t>(std::min<std::uint64_t>((bytes + 1023) / 1024, INT32_MAX)); };
  out.insert(out.end(), {written.refused() ? -1 : i32(written.pieces.size()), i32(written.literals.size()),
                         kib(written.text_bytes), kib(written.limit_bytes)});
  for (const Piece& p : written.pieces) {
    std::int32_t begin = i32(p.begin), end = i32(p.end);
    if (p.source == Piece::Source::Topic) begin = within(tree.nodes[p.node].topic, p.begin), end = within(tree.nodes[p.node].topic, p.end);
    if (p.source == Piece::Source::Content) begin = within(tree.nodes[p.node].content, p.begin), end = within(tree.nodes[p.node].content, p.end);
    out.insert(out.end(), {static_cast<std::int32_t>(p.source), i32(p.node), begin, end});
  }
  for (const WrittenMetadata& m : written.metadata) {
    out.insert(out.end(), {static_cast<std::int32_t>(m.kind), m.inferred_level, m.level});
  }
  for (char c : written.literals) out.push_back(static_cast<unsigned char>(c));
  return finish_result();
}

// [length], then per node the number of earlier siblings with its segment.
std::uintptr_t segment_repeats_of(std::uint32_t text_length, std::uint32_t node_count) {
  const WriterTree tree = read_tree(inputs().text_view(text_length), node_count);
  auto& out = result();
  out.assign(1, 0);
  for (std::uint32_t r : segment_repeats(tree)) out.push_back(i32(r));
  return finish_result();
}

// [length, rows], then per row its cells, per cell its spans and their
// (begin, end) UTF-16 offsets.
std::uintptr_t parse_csv_rows(std::uint32_t text_length) {
  const std::string_view text = inputs().text_view(text_length);
  const std::vector<CsvRow> rows = parse_csv(text);
  const Utf16Index utf16(text);
  auto& out = result();
  out.assign(1, 0);
  out.push_back(i32(rows.size()));
  for (const CsvRow& row : rows) {
    out.push_back(i32(row.size()));
    for (const CsvCell& cell : row) {
      out.push_back(i32(cell.spans.size()));
      for (const Span& s : cell.spans) out.insert(out.end(), {i32(utf16.to_utf16(s.begin)), i32(utf16.to_utf16(s.end))});
    }
  }
  return finish_result();
}

}  // namespace quillora::engine::wasm
