// Markdown body to mind tree: headings become sections, list items become
// branches, every other block (and any text cmark keeps out of its tree, such
// as link reference definitions) becomes content of the node it stands in.
// All walks use explicit stacks: nesting depth is bounded only by the input.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/content_lines.hpp"
#include "document/markdown.hpp"
#include "document/mind_tree.hpp"
#include "document/reference_lines.hpp"
#include "document/source_lines.hpp"
#include "document/topic_text.hpp"

namespace quillora::engine {
namespace {

// A block of a node container, or (node == nullptr) a run of lines with text
// that no block of the container covers.
struct Unit {
  cmark_node* node;
  int first_line;
  int last_line;
  std::size_t first_byte;  // where the block's text starts
  int topic_end = 0;       // the last line of a heading's or paragraph's text
};

bool is_heading(cmark_node* n) { return cmark_node_get_type(n) == CMARK_NODE_HEADING; }
bool is_paragraph(cmark_node* n) { return cmark_node_get_type(n) == CMARK_NODE_PARAGRAPH; }
bool is_list(cmark_node* n) { return cmark_node_get_type(n) == CMARK_NODE_LIST; }
bool is_indented_code(cmark_node* n) {
  int length = 0, offset = 0;
  char fence = 0;
  return cmark_node_get_type(n) == CMARK_NODE_CODE_BLOCK && !cmark_node_get_fenced(n, &length, &offset, &fence);
}

class Builder {
 public:
  explicit Builder(std::string_view body) : body_(body), lines_(body), doc_(body, MarkdownDocument::Detail::Blocks) {}
  MindTree build();

 private:
  // One item whose units are still being read. Its units, topic spans,
  // content lines and children sit at the top of the pools below: nested
  // items push after them and are gone again before the item goes on.
  struct ItemFrame {
    cmark_node* item = nullptr;
    ContainerLayout layout;
    std::size_t units_first = 0, units_end = 0;
    std::size_t next = 0;  // the next unit to read
    std::size_t topic_first = 0, content_first = 0, children_first = 0;
    cmark_node* list_item = nullptr;  // the next item of a nested list being expanded
    bool has_topic = false;
    bool github_task = false;
    int topic_line = 0;
    TaskState task = TaskState::None;
  };

  bool is_setext(const Unit& u) const {
    return is_heading(u.node) && u.last_line > u.first_line;  // an ATX heading has one line
  }
  int underline_line(const Unit& u, const ContainerLayout& layout) const;
  int delimiter_row(cmark_node* table, const ContainerLayout& layout) const;
  /// Appends the units of a container to `units`.
  void units_of(cmark_node* container, const ContainerLayout& layout, int first, int last, std::vector<Unit>& units);
  std::uint32_t add_node(NodeKind kind, int level, int line, int topic_end, TaskState task, const Span* topic,
                         std::size_t topic_count);
  void open_item(cmark_node* item);
  std::uint32_t close_item();
  std::uint32_t build_item(cmark_node* item);
  Span topic_slice(const Unit& u) const;
  int topic_end_line(const Unit& u) const { return u.topic_end; }

  std::string_view body_;
  SourceLines lines_;
  MarkdownDocument doc_;
  MindTree tree_;
  // Children and content of sections, which grow all through the document.
  std::vector<std::vector<std::uint32_t>> section_children_;
  std::vector<std::vector<ContentLine>> section_content_;
  std::vector<std::uint32_t> section_of_;  // node id to its index above, for sections
  // Pools of the open items (see ItemFrame).
  std::vector<ItemFrame> frames_;
  std::vector<Unit> unit_pool_;
  std::vector<Span> topic_pool_;
  std::vector<ContentLine> content_pool_;
  std::vector<std::uint32_t> child_pool_;
};

int Builder::underline_line(const Unit& u, const ContainerLayout& layout) const {
  // cmark ends a setext heading on the line that closed it, which may come
  // after the underline; the underline is the first line of "=" or "-" only
  // (no line of the heading's text can be one, or the heading would end there).
  for (int line = u.first_line + 1; line <= u.last_line; ++line) {
    const LinePos start = lines_.skip_spaces(line, container_line_start(lines_, layout, line));
    if (start.column - layout.content_column >= 4) continue;  // indented four: not an underline
    const std::string_view rest = body_.substr(start.byte, lines_.end(line) - start.byte);
    const char mark = rest.empty() ? '\0' : rest[0];
    if (mark != '=' && mark != '-') continue;
    const std::size_t run = rest.find_first_not_of(mark);
    if (run == std::string_view::npos || rest.find_first_not_of(" \t", run) == std::string_view::npos) return line;
  }
  return u.last_line;
}

int Builder::delimiter_row(cmark_node* table, const ContainerLayout& layout) const {
  // The first line of only pipes, colons, dashes and blanks (the table
  // extension counts vertical tabs and form feeds as blanks), with a dash.
  const int last = std::min(cmark_node_get_end_line(table), lines_.count());
  for (int line = std::max(1, cmark_node_get_start_line(table)); line <= last; ++line) {
    const std::size_t from = container_line_start(lines_, layout, line).byte;
    const std::string_view text = body_.substr(from, lines_.end(line) - from);
    if (text.find('-') != std::string_view::npos && text.find_first_not_of("|:- \t\v\f") == std::string_view::npos) return line;
  }
  return 0;
}

void Builder::units_of(cmark_node* container, const ContainerLayout& layout, int first, int last, std::vector<Unit>& units) {
  auto add_gaps = [&](int from, int to) {
    int run = 0;
    for (int line = from; line <= to + 1; ++line) {
      const bool text = line <= to && !lines_.blank_from(line, container_line_start(lines_, layout, line).byte);
      if (text && run == 0) run = line;
      if (!text && run != 0) {
        units.push_back({nullptr, run, line - 1, 0});
        run = 0;
      }
    }
  };
  const bool in_item = layout.marker_line != 0;
  bool topic_seen = false;
  int cursor = first;
  int table_first = 0;  // where a table really starts, when cmark misplaced it
  for (cmark_node* c = cmark_node_first_child(container); c != nullptr; c = cmark_node_next(c)) {
    // cmark moves footnote definitions to the end of the document; their
    // lines stay where they stood, as text that no block covers.
    if (cmark_node_get_type(c) == CMARK_NODE_FOOTNOTE_DEFINITION) continue;
    Unit u{c, cmark_node_get_start_line(c), cmark_node_get_end_line(c), 0};
    if (u.first_line < 1) {
      // When a table takes the last line of a paragraph as its header, cmark
      // leaves the rest of the paragraph without a position and starts the
      // table where the paragraph started.
      cmark_node* table = cmark_node_next(c);
      if (!is_paragraph(c) || table == nullptr || !is_table(table)) continue;
      const int delimiter = delimiter_row(table, layout);
      if (delimiter - 2 < cmark_node_get_start_line(table)) continue;
      u.first_line = cmark_node_get_start_line(table);
      u.last_line = delimiter - 2;
      u.first_byte = lines_.skip_spaces(u.first_line, container_line_start(lines_, layout, u.first_line)).byte;
      u.topic_end = u.last_line;
      table_first = delimiter - 1;
      add_gaps(cursor, u.first_line - 1);
      units.push_back(u);
      topic_seen = true;
      cursor = u.last_line + 1;
      continue;
    }
    if (table_first > 0 && is_table(c)) u.first_line = table_first;
    table_first = 0;
    if (u.first_line > lines_.count()) continue;
    // A fenced code block or setext heading that another line closed ends,
    // by cmark's count, on that line: keep it inside its container and
    // before the next block.
    u.last_line = std::max(u.first_line, std::min(u.last_line, last));
    for (cmark_node* n = cmark_node_next(c); n != nullptr; n = cmark_node_next(n)) {
      if (cmark_node_get_type(n) == CMARK_NODE_FOOTNOTE_DEFINITION || cmark_node_get_start_line(n) < 1) continue;
      u.last_line = std::max(u.first_line, std::min(u.last_line, cmark_node_get_start_line(n) - 1));
      break;
    }
    u.first_byte = lines_.offset(u.first_line, cmark_node_get_start_column(c));
    if (is_setext(u)) u.last_line = underline_line(u, layout);
    u.topic_end = is_setext(u) ? u.last_line - 1 : u.last_line;
    add_gaps(cursor, u.first_line - 1);
    // A topic never holds the link reference definitions that cmark took
    // off the front of its paragraph: they stay in the content.
    const bool topic_block = is_paragraph(c) || is_heading(c);
    const bool may_be_topic = in_item ? topic_block && !topic_seen : is_heading(c);
    topic_seen = topic_seen || topic_block;
    if (may_be_topic && (is_paragraph(c) || is_setext(u))) {
      const int refs = leading_reference_lines(lines_, u.first_line, u.first_byte, u.topic_end);
      if (refs > 0) {
        units.push_back({nullptr, u.first_line, u.first_line + refs - 1, 0});
        u.first_line += refs;
        u.first_byte = lines_.skip_spaces(u.first_line, container_line_start(lines_, layout, u.first_line)).byte;
      }
    }
    units.push_back(u);
    cursor = std::max(cursor, u.last_line + 1);
  }
  add_gaps(cursor, last);
}

Span Builder::topic_slice(const Unit& u) const {
  return {static_cast<std::uint32_t>(u.first_byte), static_cast<std::uint32_t>(lines_.end(topic_end_line(u)))};
}

std::uint32_t Builder::add_node(NodeKind kind, int level, int line, int topic_end, TaskState task, const Span* topic,
                                std::size_t topic_count) {
  TreeNode n;
  n.kind = kind;
  n.level = level;
  n.line = line;
  n.topic_end_line = topic_end;
  n.task = task;
  n.topic_first = static_cast<std::uint32_t>(tree_.topic_spans.size());
  n.topic_count = static_cast<std::uint32_t>(topic_count);
  tree_.topic_spans.insert(tree_.topic_spans.end(), topic, topic + topic_count);
  const auto id = static_cast<std::uint32_t>(tree_.nodes.size());
  tree_.nodes.push_back(n);
  return id;
}

void Builder::open_item(cmark_node* item) {
  ItemFrame f;
  f.item = item;
  const int line = cmark_node_get_start_line(item);
  // CommonMark's rule for where an item's content starts: after the marker
  // and the spaces that follow it, or one column after the marker when those
  // spaces are five columns or more, or nothing but spaces follows.
  const std::size_t marker = lines_.offset(line, cmark_node_get_start_column(item));
  std::size_t after = marker + 1;
  if (cmark_node_get_list_type(cmark_node_parent(item)) == CMARK_ORDERED_LIST) {
    while (after < body_.size() && body_[after - 1] >= '0' && body_[after - 1] <= '9') ++after;
  }
  const LinePos marker_end = lines_.at(line, after);
  const LinePos spaces = lines_.skip_spaces(line, marker_end);
  const int gap = spaces.column - marker_end.column;
  const bool padded = gap >= 1 && gap < 5 && spaces.byte < lines_.end(line);
  f.layout.content_column = marker_end.column + (padded ? gap : 1);
  f.layout.marker_line = line;
  const LinePos content = lines_.advance(line, f.layout.content_column, false);
  f.layout.first_byte = content.byte;
  // cmark's task extension consumed "[ ]" or "[x]"; its own ticked flag
  // looks at the whole line, so the state is read here.
  if (is_task_item(item) && content.byte + 2 < lines_.end(line) && body_[content.byte] == '[') {
    f.github_task = true;
    f.task = body_[content.byte + 1] == ' ' ? TaskState::Todo : TaskState::Done;
    f.layout.first_byte = lines_.skip_spaces(line, {content.byte + 3, content.column + 3}).byte;
  }
  f.units_first = f.next = unit_pool_.size();
  units_of(item, f.layout, line, std::max(line, cmark_node_get_end_line(item)), unit_pool_);
  f.units_end = unit_pool_.size();
  f.topic_first = topic_pool_.size();
  f.content_first = content_pool_.size();
  f.children_first = child_pool_.size();
  frames_.push_back(f);
}

std::uint32_t Builder::close_item() {
  const ItemFrame f = frames_.back();
  frames_.pop_back();
  const std::uint32_t id =
      add_node(NodeKind::List, 0, cmark_node_get_start_line(f.item), f.has_topic ? f.topic_line : 0, f.task,
               topic_pool_.data() + f.topic_first, topic_pool_.size() - f.topic_first);
  TreeNode& n = tree_.nodes[id];
  n.content_first = static_cast<std::uint32_t>(tree_.content_lines.size());
  n.content_count = static_cast<std::uint32_t>(content_pool_.size() - f.content_first);
  tree_.content_lines.insert(tree_.content_lines.end(), content_pool_.begin() + static_cast<std::ptrdiff_t>(f.content_first),
                             content_pool_.end());
  n.children_first = static_cast<std::uint32_t>(tree_.children.size());
  n.children_count = static_cast<std::uint32_t>(child_pool_.size() - f.children_first);
  for (std::size_t k = f.children_first; k < child_pool_.size(); ++k) {
    tree_.children.push_back(child_pool_[k]);
    tree_.nodes[child_pool_[k]].parent = static_cast<std::int32_t>(id);
  }
  unit_pool_.resize(f.units_first);
  topic_pool_.resize(f.topic_first);
  content_pool_.resize(f.content_first);
  child_pool_.resize(f.children_first);
  return id;
}

std::uint32_t Builder::build_item(cmark_node* first_item) {
  // Nested items are made before the item that holds them, so they take
  // lower ids.
  const std::size_t base = frames_.size();
  open_item(first_item);
  for (;;) {
    ItemFrame& f = frames_.back();
    if (f.list_item != nullptr) {
      cmark_node* item = f.list_item;
      f.list_item = cmark_node_next(item);
      open_item(item);
      continue;
    }
    if (f.next < f.units_end) {
      const Unit u = unit_pool_[f.next++];
      if (u.node != nullptr && is_list(u.node)) {
        f.list_item = cmark_node_first_child(u.node);
      } else if (u.node != nullptr && !f.has_topic && (is_paragraph(u.node) || is_heading(u.node))) {
        f.has_topic = true;
        f.topic_line = topic_end_line(u);
        const std::size_t first = topic_pool_.size();
        const TopicSource source = is_heading(u.node)   ? TopicSource::ItemHeading
                                   : f.github_task ? TopicSource::TaskItemParagraph
                                                   : TopicSource::ItemParagraph;
        append_topic_spans(body_, topic_slice(u), source, topic_pool_);
        if (!f.github_task) f.task = cut_task_marker(body_, topic_pool_, first);
      } else {
        ContentBuilder(lines_, content_pool_, f.content_first)
            .add_block(f.layout, u.first_line, u.last_line, u.node != nullptr && is_indented_code(u.node));
      }
      continue;
    }
    const std::uint32_t id = close_item();
    if (frames_.size() == base) return id;
    child_pool_.push_back(id);
  }
}

MindTree Builder::build() {
  const ContainerLayout top;
  std::vector<Unit> units;
  units_of(doc_.root(), top, 1, lines_.count(), units);
  std::size_t next = 0;
  std::vector<Span> topic;
  auto add_section = [&](NodeKind kind, int level, const Unit* u) {
    topic.clear();
    if (u != nullptr) append_topic_spans(body_, topic_slice(*u), TopicSource::Section, topic);
    const std::uint32_t id = add_node(kind, level, u ? u->first_line : 0, u ? topic_end_line(*u) : 0, TaskState::None,
                                      topic.data(), topic.size());
    section_of_.resize(id + 1, UINT32_MAX);
    section_of_[id] = static_cast<std::uint32_t>(section_children_.size());
    section_children_.emplace_back();
    section_content_.emplace_back();
    return id;
  };
  if (!units.empty() && units[0].node != nullptr && is_heading(units[0].node) &&
      cmark_node_get_heading_level(units[0].node) == 1) {
    add_section(NodeKind::Root, 1, &units[0]);
    tree_.root_from_title = false;
    next = 1;
  } else {
    add_section(NodeKind::Root, 0, nullptr);
  }

  std::vector<std::uint32_t> open{0};  // the root and the headings that hold what follows
  for (; next < units.size(); ++next) {
    const Unit& u = units[next];
    if (u.node != nullptr && is_heading(u.node)) {
      const int level = cmark_node_get_heading_level(u.node);
      while (open.size() > 1 && tree_.nodes[open.back()].level >= level) open.pop_back();
      const std::uint32_t id = add_section(NodeKind::Heading, level, &u);
      section_children_[section_of_[open.back()]].push_back(id);
      open.push_back(id);
    } else if (u.node != nullptr && is_list(u.node)) {
      for (cmark_node* item = cmark_node_first_child(u.node); item != nullptr; item = cmark_node_next(item)) {
        const std::uint32_t id = build_item(item);
        section_children_[section_of_[open.back()]].push_back(id);
      }
    } else {
      ContentBuilder(lines_, section_content_[section_of_[open.back()]]).add_block(top, u.first_line, u.last_line, false);
    }
  }

  for (std::uint32_t id = 0; id < section_of_.size(); ++id) {
    if (section_of_[id] == UINT32_MAX) continue;
    const std::vector<ContentLine>& content = section_content_[section_of_[id]];
    const std::vector<std::uint32_t>& children = section_children_[section_of_[id]];
    TreeNode& n = tree_.nodes[id];
    n.content_first = static_cast<std::uint32_t>(tree_.content_lines.size());
    n.content_count = static_cast<std::uint32_t>(content.size());
    tree_.content_lines.insert(tree_.content_lines.end(), content.begin(), content.end());
    n.children_first = static_cast<std::uint32_t>(tree_.children.size());
    n.children_count = static_cast<std::uint32_t>(children.size());
    for (std::uint32_t child : children) {
      tree_.children.push_back(child);
      tree_.nodes[child].parent = static_cast<std::int32_t>(id);
    }
  }
  return std::move(tree_);
}

}  // namespace

MindTree markdown_to_mind_tree(std::string_view body) { return Builder(body).build(); }

}  // namespace quillora::engine
