#include "document/writer.hpp"

#include <algorithm>

#include "document/js_space.hpp"
#include "document/markdown.hpp"
#include "document/topic_escapes.hpp"

namespace quillora::engine {
namespace {

constexpr std::uint32_t kBreak = UINT32_MAX;  // marks a line break the writer adds
// Enough to stand for any run of spaces where only its being white space counts.
constexpr std::string_view kSpaces = "        ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

int clamp(int value, int low, int high) { return std::max(low, std::min(high, value)); }

class Writer {
 public:
  Writer(const WriterTree& tree, const WriterOptions& options)
      : tree_(tree),
        max_heading_(clamp(options.max_heading_level, 1, 6)),
        indent_(effective_list_indent(options.list_indent)) {}

  WriteResult run();

 private:
  std::string_view content_of(std::uint32_t id) const {
    const WriterNode& n = tree_.nodes[id];
    return n.has_metadata && n.has_content ? n.content : std::string_view();
  }
  const std::uint32_t* children_of(std::uint32_t id) const { return tree_.children.data() + tree_.nodes[id].children_first; }
  /// A node left out: a blank topic, no content, and nothing under it but such nodes.
  bool is_empty_leaf(std::uint32_t id) const { return empty_[id] != 0; }
  void find_empty_nodes();
  void infer_metadata();
  void write_nodes();
  std::vector<Piece> topic_pieces(std::uint32_t id, bool list) const;
  void write_list_line(std::uint32_t id, int depth);
  void write_content_lines(std::uint32_t id, int depth);
  bool content_needs_blank_line(std::uint32_t id) const;
  /// The position of the first child of `id` that is written.
  std::uint32_t first_written(std::uint32_t id) const {
    std::uint32_t k = 0;
    while (k < tree_.nodes[id].children_count && is_empty_leaf(children_of(id)[k])) ++k;
    return k;
  }
  void finish();

  void literal(std::string_view text) {
    const auto begin = static_cast<std::uint32_t>(out_.literals.size());
    out_.literals += text;
    out_.pieces.push_back({Piece::Source::Literal, 0, begin, static_cast<std::uint32_t>(out_.literals.size())});
  }
  void spaces(int count) {
    if (count > 0) out_.pieces.push_back({Piece::Source::Spaces, 0, 0, static_cast<std::uint32_t>(count)});
  }
  void slice(Piece::Source source, std::uint32_t id, std::size_t begin, std::size_t end) {
    if (begin < end) out_.pieces.push_back({source, id, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
  }
  /// Starts a new line, after an empty one when `blank`.
  void new_line(bool blank) {
    if (out_.pieces.empty()) return;
    for (int i = blank ? 2 : 1; i > 0; --i) out_.pieces.push_back({Piece::Source::Literal, kBreak, 0, 0});
  }
  std::string_view text_of(const Piece& p) const;

  const WriterTree& tree_;
  // Where the literals hold a backslash and a space, for the topics' escapes.
  std::uint32_t backslash_at_ = 0;
  std::uint32_t space_at_ = 0;
  const int max_heading_;
  const int indent_;
  WriteResult out_;
  std::vector<std::uint8_t> empty_;
};

void Writer::find_empty_nodes() {
  // Children are settled before their parent (an explicit post-order walk).
  const std::size_t n = tree_.nodes.size();
  empty_.assign(n, 0);
  std::vector<std::pair<std::uint32_t, bool>> stack{{0, false}};
  while (!stack.empty()) {
    const auto [id, children_done] = stack.back();
    stack.pop_back();
    const WriterNode& node = tree_.nodes[id];
    if (!children_done) {
      stack.push_back({id, true});
      for (std::uint32_t k = 0; k < node.children_count; ++k) stack.push_back({children_of(id)[k], false});
      continue;
    }
    bool empty = content_of(id).empty() && is_js_blank(node.topic);
    for (std::uint32_t k = 0; empty && k < node.children_count; ++k) empty = empty_[children_of(id)[k]] != 0;
    empty_[id] = empty;
  }
}

void Writer::infer_metadata() {
  // Parents are settled before their children; a child without metadata
  // looks at its parent and at the siblings that have metadata by then (the
  // earlier ones, and later ones that came with it).
  const std::size_t n = tree_.nodes.size();
  out_.metadata.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const WriterNode& node = tree_.nodes[i];
    const int level = node.has_metadata && node.has_level ? node.level : 0;
    out_.metadata[i] = {node.kind, level, level};
  }
  if (!tree_.nodes[0].has_metadata) out_.metadata[0] = {WriterKind::Root, 1, 1};
  std::vector<std::uint32_t> order{0};
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint32_t parent = order[k];
    const WrittenMetadata pm = out_.metadata[parent];
    const std::uint32_t* kids = children_of(parent);
    const std::uint32_t count = tree_.nodes[parent].children_count;
    int later_lists = 0, later_headings = 0, lists = 0, headings = 0;
    for (std::uint32_t j = 0; j < count; ++j) {
      const WriterNode& c = tree_.nodes[kids[j]];
      if (c.has_metadata) later_lists += c.kind == WriterKind::List, later_headings += c.kind == WriterKind::Heading;
    }
    for (std::uint32_t j = 0; j < count; ++j) {
      const std::uint32_t id = kids[j];
      const WriterNode& c = tree_.nodes[id];
      if (c.has_metadata) {
        later_lists -= c.kind == WriterKind::List, later_headings -= c.kind == WriterKind::Heading;
      } else if (pm.kind == WriterKind::List) {
        out_.metadata[id] = {WriterKind::List, 0, 0};
      } else if (lists + later_lists > 0 && headings + later_headings == 0) {
        out_.metadata[id] = {WriterKind::List, 0, 0};
      } else if (pm.level + 1 <= max_heading_) {
        out_.metadata[id] = {WriterKind::Heading, pm.level + 1, pm.level + 1};
      } else {
        out_.metadata[id] = {WriterKind::List, 0, 0};
      }
      lists += out_.metadata[id].kind == WriterKind::List;
      headings += out_.metadata[id].kind == WriterKind::Heading;
      order.push_back(id);
    }
  }
}

std::vector<Piece> Writer::topic_pieces(std::uint32_t id, bool list) const {
  // A heading holds one line: its line breaks become spaces. In a list item,
  // an empty line would end the item's paragraph and is left out, and a line
  // that would start a block of its own gets a backslash before its marker
  // (not the first line of a task item, whose marker keeps it text).
  const WriterNode& n = tree_.nodes[id];
  const std::string_view topic = n.topic;
  std::vector<Piece> pieces;
  auto add = [&](std::size_t begin, std::size_t end) {
    if (begin < end) pieces.push_back({Piece::Source::Topic, id, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
  };
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  for (std::size_t start = 0;;) {
    const std::size_t eol = std::min(topic.find('\n', start), topic.size());
    if (lines.empty() || !list || !is_js_blank(topic.substr(start, eol - start))) lines.push_back({start, eol});
    if (eol == topic.size()) break;
    start = eol + 1;
  }
  std::string_view previous;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto [begin, end] = lines[k];
    if (k > 0) {
      if (list) add(begin - 1, begin);
      else pieces.push_back({Piece::Source::Literal, 0, space_at_, space_at_ + 1});
    }
    const std::string_view line = topic.substr(begin, end - begin);
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    const std::string_view text = line.substr(lead);
    if (list && (k > 0 || n.task == TaskState::None) && topic_line_starts_block(previous, text, lines.size() == 1)) {
      const std::size_t at = begin + lead + topic_escape_at(text);
      add(begin, at);
      pieces.push_back({Piece::Source::Literal, 0, backslash_at_, backslash_at_ + 1});
      add(at, end);
    } else {
      add(begin, end);
    }
    previous = text;
  }
  return pieces;
}

bool Writer::content_needs_blank_line(std::uint32_t id) const {
  // Parses the item as it would be written and checks that its topic keeps
  // its lines and its content's first block stands on its own.
  const WriterNode& n = tree_.nodes[id];
  if (is_js_blank(n.topic)) return false;  // an empty line would end the item
  std::string text = "- ";
  if (n.task != TaskState::None) (text += '[') += task_char_from_state(n.task), text += "] ";
  const std::size_t topic_begin = text.size();
  for (const Piece& p : topic_pieces(id, true)) text += text_of(p);
  const int topic_lines = 1 + static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(topic_begin), text.end(), '\n'));
  const std::string pad(static_cast<std::size_t>(indent_), ' ');
  std::string_view content = content_of(id);
  while (!content.empty()) {
    const std::size_t eol = content.find('\n');
    const std::string_view line = content.substr(0, eol);
    text += '\n';
    if (!line.empty()) text += pad, text += line;
    content = eol == std::string_view::npos ? std::string_view() : content.substr(eol + 1);
  }
  const MarkdownDocument doc(text, MarkdownDocument::Detail::Blocks);
  cmark_node* list = cmark_node_first_child(doc.root());
  cmark_node* item = list ? cmark_node_first_child(list) : nullptr;
  cmark_node* topic = item ? cmark_node_first_child(item) : nullptr;
  cmark_node* after = topic ? cmark_node_next(topic) : nullptr;
  const bool apart = cmark_node_get_type(list) == CMARK_NODE_LIST && topic != nullptr && after != nullptr &&
                     cmark_node_get_start_line(topic) == 1 && cmark_node_get_end_line(topic) == topic_lines &&
                     (cmark_node_get_type(topic) == CMARK_NODE_PARAGRAPH || cmark_node_get_type(topic) == CMARK_NODE_HEADING);
  return !apart;
}

void Writer::write_list_line(std::uint32_t id, int depth) {
  const WriterNode& n = tree_.nodes[id];
  spaces(indent_ * depth);
  std::string head = "- ";
  if (n.task != TaskState::None) (head += '[') += task_char_from_state(n.task), head += "] ";
  literal(head);
  for (const Piece& p : topic_pieces(id, true)) out_.pieces.push_back(p);
}

void Writer::write_content_lines(std::uint32_t id, int depth) {
  const std::string_view content = content_of(id);
  new_line(content_needs_blank_line(id));
  std::size_t start = 0;
  while (start <= content.size()) {
    const std::size_t eol = content.find('\n', start);
    const std::size_t stop = eol == std::string_view::npos ? content.size() : eol;
    if (stop > start) spaces(indent_ * (depth + 1));
    // A line keeps its own line break: that break belongs to the content.
    slice(Piece::Source::Content, id, start, eol == std::string_view::npos ? stop : stop + 1);
    if (eol == std::string_view::npos) break;
    start = eol + 1;
  }
}

void Writer::write_nodes() {
  struct Frame {
    std::uint32_t id;
    int depth;
    int parent_level;
    std::uint32_t next = 0;
    bool opened = false;
    bool previous_list = false;
  };
  std::vector<Frame> stack{{0, 0, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    WrittenMetadata& m = out_.metadata[f.id];
    const WriterNode& n = tree_.nodes[f.id];
    if (!f.opened) {
      f.opened = true;
      if (m.kind == WriterKind::Heading && m.level <= f.parent_level) m.level = std::min(f.parent_level + 1, 6);
      if (m.kind == WriterKind::List) {
        write_list_line(f.id, f.depth);
        if (!content_of(f.id).empty()) write_content_lines(f.id, f.depth);
      } else {
        if (m.level >= 1) {
          literal(std::string(static_cast<std::size_t>(std::min(m.level, 6)), '#') + ' ');
          for (const Piece& p : topic_pieces(f.id, false)) out_.pieces.push_back(p);
        }
        if (!content_of(f.id).empty()) {
          new_line(true);
          slice(Piece::Source::Content, f.id, 0, content_of(f.id).size());
        }
      }
    }
    const std::uint32_t* kids = children_of(f.id);
    while (f.next < n.children_count && is_empty_leaf(kids[f.next])) ++f.next;
    if (f.next == n.children_count) {
      stack.pop_back();
      continue;
    }
    const std::uint32_t child = kids[f.next++];
    const bool child_list = out_.metadata[child].kind == WriterKind::List;
    if (m.kind == WriterKind::List) {
      // An item with nothing on its line cannot interrupt the paragraph
      // above it in the same item: an empty line ends that paragraph first.
      const bool apart = child_list && f.next == 1 + first_written(f.id) && is_js_blank(tree_.nodes[child].topic) &&
                         (!is_js_blank(n.topic) || !content_of(f.id).empty());
      new_line(apart);
      stack.push_back({child, child_list ? f.depth + 1 : 0, f.parent_level});
    } else {
      new_line(!child_list || !f.previous_list);
      f.previous_list = child_list;
      stack.push_back({child, 0, m.level});
    }
  }
}

std::string_view Writer::text_of(const Piece& p) const {
  switch (p.source) {
    case Piece::Source::Topic: return tree_.nodes[p.node].topic.substr(p.begin, p.end - p.begin);
    case Piece::Source::Content: return content_of(p.node).substr(p.begin, p.end - p.begin);
    case Piece::Source::Spaces: return kSpaces.substr(0, std::min<std::size_t>(kSpaces.size(), p.end - p.begin));
    default: return p.node == kBreak ? std::string_view("\n") : std::string_view(out_.literals).substr(p.begin, p.end - p.begin);
  }
}

void Writer::finish() {
  std::vector<Piece>& pieces = out_.pieces;
  // A run of line breaks longer than two gives up the writer's own breaks
  // (down to two); breaks inside a topic or content stay.
  std::vector<std::size_t> run_breaks;
  std::size_t run = 0;
  std::vector<bool> dropped(pieces.size(), false);
  auto close_run = [&]() {
    for (std::size_t k = run_breaks.size(); k > 0 && run > 2; --k, --run) dropped[run_breaks[k - 1]] = true;
    run_breaks.clear();
    run = 0;
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].node == kBreak && pieces[i].source == Piece::Source::Literal) {
      run_breaks.push_back(i);
      ++run;
      continue;
    }
    const std::string_view t = text_of(pieces[i]);
    const std::size_t lead = std::min(t.size(), t.find_first_not_of('\n'));
    run += lead;
    if (lead == t.size()) continue;
    close_run();
    run = t.size() - 1 - t.find_last_not_of('\n');
  }
  close_run();

  std::vector<Piece> kept;
  kept.reserve(pieces.size() + 1);
  const auto newline = static_cast<std::uint32_t>(out_.literals.size());
  out_.literals += '\n';
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (dropped[i]) continue;
    Piece p = pieces[i];
    if (p.node == kBreak && p.source == Piece::Source::Literal) p = {Piece::Source::Literal, 0, newline, newline + 1};
    kept.push_back(p);
  }
  // Leading line breaks and trailing white space of the whole text go.
  std::size_t first = 0;
  while (first < kept.size()) {
    const std::string_view t = text_of(kept[first]);
    const std::size_t lead = std::min(t.size(), t.find_first_not_of("\r\n"));
    kept[first].begin += static_cast<std::uint32_t>(lead);
    if (kept[first].begin < kept[first].end) break;
    ++first;
  }
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first));
  // A U+FEFF that opens the text would read back as a byte-order mark and be
  // dropped; as a character reference it stays the same character, and the
  // line it opens stays the paragraph line it was.
  if (!kept.empty() && text_of(kept.front()).starts_with(kByteOrderMark)) {
    kept.front().begin += static_cast<std::uint32_t>(kByteOrderMark.size());
    if (kept.front().begin == kept.front().end) kept.erase(kept.begin());
    const auto at = static_cast<std::uint32_t>(out_.literals.size());
    out_.literals += "&#xFEFF;";
    kept.insert(kept.begin(), {Piece::Source::Literal, 0, at, static_cast<std::uint32_t>(out_.literals.size())});
  }
  while (!kept.empty()) {
    if (kept.back().source == Piece::Source::Spaces) {
      kept.pop_back();
      continue;
    }
    kept.back().end -= static_cast<std::uint32_t>(trailing_markdown_space(text_of(kept.back())));
    if (kept.back().begin < kept.back().end) break;
    kept.pop_back();
  }
  kept.push_back({Piece::Source::Literal, 0, newline, newline + 1});
  pieces = std::move(kept);
  for (const Piece& p : pieces) out_.text_bytes += p.end - p.begin;
}

WriteResult Writer::run() {
  out_.limit_bytes = write_back_limit(tree_);
  if (tree_.nodes.empty()) {
    out_.literals = "\n";
    out_.pieces.push_back({Piece::Source::Literal, 0, 0, 1});
    out_.text_bytes = 1;
    return std::move(out_);
  }
  backslash_at_ = static_cast<std::uint32_t>(out_.literals.size());
  space_at_ = backslash_at_ + 1;
  out_.literals += "\\ ";
  infer_metadata();
  find_empty_nodes();
  write_nodes();
  finish();
  if (out_.refused()) {
    out_.pieces = {};
    out_.literals = {};
  }
  return std::move(out_);
}

}  // namespace

int effective_list_indent(int list_indent) { return clamp(list_indent, 2, 5); }

std::uint64_t write_back_limit(const WriterTree& tree) {
  std::uint64_t bytes = tree.nodes.size();
  for (const WriterNode& n : tree.nodes) bytes += n.topic.size() + n.content.size();
  return std::max(kWriteBackFloorBytes, kWriteBackBytesPerTreeByte * bytes);
}

WriteResult mind_tree_to_markdown(const WriterTree& tree, const WriterOptions& options) {
  return Writer(tree, options).run();
}

std::string join_pieces(const WriterTree& tree, const WriteResult& result) {
  std::string text;
  for (const Piece& p : result.pieces) {
    switch (p.source) {
      case Piece::Source::Topic: text += tree.nodes[p.node].topic.substr(p.begin, p.end - p.begin); break;
      case Piece::Source::Content: text += tree.nodes[p.node].content.substr(p.begin, p.end - p.begin); break;
      case Piece::Source::Spaces: text.append(p.end - p.begin, ' '); break;
      default: text += std::string_view(result.literals).substr(p.begin, p.end - p.begin);
    }
  }
  return text;
}

}  // namespace quillora::engine
