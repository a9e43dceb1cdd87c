/*
 * Checks the way from a node tree to Markdown and, through rewrite and outline, back again. Trees
 * built from N go through write(), which flattens them into the writer's arrays and joins the
 * returned pieces; tests that begin with Markdown use rewrite() instead. Exact strings fix the
 * layout, repeated rewrites show that written text is stable, and outlines show that the structure
 * survives. The size tests fill a WriterTree directly, since they look at byte counts and limits
 * that write() does not return.
 */
#include <gtest/gtest.h>

#include <map>

#include "document/writer.hpp"
#include "tests/outline.hpp"

namespace quillora::engine {
namespace {

using testing::outline;
using testing::rewrite;

// A node as a view holds it; `meta` false means no metadata at all.
struct N {
  std::string topic;
  bool meta = false;
  WriterKind kind = WriterKind::List;
  int level = 0;
  std::string content;
  TaskState task = TaskState::None;
  std::vector<N> children;
};
N heading(std::string topic, int level, std::vector<N> children = {}) {
  return {std::move(topic), true, WriterKind::Heading, level, "", TaskState::None, std::move(children)};
}
N item(std::string topic, std::vector<N> children = {}) {
  return {std::move(topic), true, WriterKind::List, 0, "", TaskState::None, std::move(children)};
}
// Stands for a node newly added in a view: with no metadata, its kind and level are left for the
// writer to infer.
N fresh(std::string topic, std::vector<N> children = {}) { return {std::move(topic), false, {}, 0, "", {}, std::move(children)}; }
// Level 0 makes a title root, whose topic is not written; level 1 makes a root written as a "#"
// heading.
N root(std::string topic, int level, std::vector<N> children = {}) {
  return {std::move(topic), true, WriterKind::Root, level, "", TaskState::None, std::move(children)};
}

struct Written {
  std::string text;
  std::vector<WrittenMetadata> metadata;  // in the order nodes were laid out (preorder)
};

// Flattens the nested nodes into the writer's two arrays: nodes in preorder, and child ids in runs
// that a node finds by first index and count. The root is therefore node 0, and a test can pick an
// entry of the returned metadata by counting nodes in preorder.
Written write(const N& top, WriterOptions options = {}) {
  WriterTree tree;
  // Lay the tree out in preorder, children listed by id.
  std::vector<const N*> pre;
  std::vector<const N*> todo{&top};
  while (!todo.empty()) {
    const N* n = todo.back();
    todo.pop_back();
    pre.push_back(n);
    // Children are pushed last to first so that the first one is popped next; pushing them
    // forwards would reverse siblings. The stored pointers stay valid because the source tree is
    // not changed during the walk.
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) todo.push_back(&*it);
  }
  // Ids are given out before any node is filled in, since a node lists the ids of children that
  // come later in preorder.
  std::map<const N*, std::uint32_t> id;
  for (std::uint32_t i = 0; i < pre.size(); ++i) id[pre[i]] = i;
  for (const N* n : pre) {
    WriterNode w;
    w.topic = n->topic;
    w.content = n->content;
    w.has_metadata = n->meta;
    w.has_level = w.has_content = n->meta;
    w.kind = n->kind;
    w.level = n->level;
    w.task = n->task;
    // Must be read before this node's children are appended, as it marks where their run begins. A
    // leaf gets the current end of the array and a count of 0.
    w.children_first = static_cast<std::uint32_t>(tree.children.size());
    w.children_count = static_cast<std::uint32_t>(n->children.size());
    for (const N& c : n->children) tree.children.push_back(id[&c]);
    tree.nodes.push_back(w);
  }
  const WriteResult result = mind_tree_to_markdown(tree, options);
  // The pieces are joined while the tree still exists, because join_pieces needs both the tree and
  // the result.
  return {join_pieces(tree, result), result.metadata};
}

TEST(Writer, TitleRootAloneWritesOneLineBreak) { EXPECT_EQ(write(root("Title", 0)).text, "\n"); }

TEST(Writer, LaysOutSectionsAndLists) {
  N doc = root("Root", 1, {heading("A", 2, {item("one", {item("deep")}), item("two")}), heading("B", 2, {item("x")})});
  doc.content = "intro";
  EXPECT_EQ(write(doc).text, "# Root\n\nintro\n\n## A\n\n- one\n  - deep\n- two\n\n## B\n\n- x\n");
}

// A level-1 heading under the level-1 root is moved down to 2. "Six" is already deeper than its
// parent and stays, while its child cannot go below 6 and keeps that level. Metadata entries 1 and
// 3 are "Again" and "Six too" in preorder, and they report the levels actually written.
TEST(Writer, CorrectsHeadingsThatAreNotDeeperThanTheirParent) {
  const Written w = write(root("R", 1, {heading("Again", 1, {heading("Six", 6, {heading("Six too", 6)})})}));
  EXPECT_EQ(w.text, "# R\n\n## Again\n\n###### Six\n\n###### Six too\n");
  EXPECT_EQ(w.metadata[1].level, 2);
  EXPECT_EQ(w.metadata[3].level, 6);
}

struct InferCase {
  const char* name;
  N tree;
  const char* text;
};
void PrintTo(const InferCase& c, std::ostream* os) { *os << c.name; }
class Inference : public ::testing::TestWithParam<InferCase> {};
TEST_P(Inference, InfersKindAndLevel) { EXPECT_EQ(write(GetParam().tree).text, GetParam().text); }
// A new node under a heading takes the next level down to 3; under a level-3 heading it becomes an
// item. List siblings win over the level: under the level-2 heading "new" would be "###", but
// between two items it is an item too. A title root counts as level 0, so its new child gets "#".
INSTANTIATE_TEST_SUITE_P(
    NewNodes, Inference,
    ::testing::Values(
        InferCase{"child of a level-2 heading becomes level 3", root("R", 1, {heading("H", 2, {fresh("new")})}),
                  "# R\n\n## H\n\n### new\n"},
        InferCase{"child of a level-3 heading becomes an item", root("R", 1, {heading("H", 3, {fresh("new")})}),
                  "# R\n\n### H\n\n- new\n"},
        InferCase{"child beside list items becomes an item",
                  root("R", 1, {heading("H", 2, {item("a"), fresh("new"), item("b")})}), "# R\n\n## H\n\n- a\n- new\n- b\n"},
        InferCase{"child of an item becomes an item", root("R", 1, {item("a", {fresh("new")})}), "# R\n\n- a\n  - new\n"},
        InferCase{"child of a title root becomes level 1", root("T", 0, {fresh("new")}), "# new\n"},
        InferCase{"root without metadata is a level-1 heading", fresh("top", {fresh("sub")}), "# top\n\n## sub\n"}));

// The first item is blank with no children and disappears. The second is blank too, but dropping
// it would lose "kid", so it is written as the marker "- " followed by its one-space topic.
TEST(Writer, LeavesOutEmptyLeavesButKeepsBlankTopicsWithChildren) {
  EXPECT_EQ(write(root("R", 1, {item("  "), item(" ", {item("kid")}), item("end")})).text, "# R\n\n-  \n  - kid\n- end\n");
}

// "- * *" reads as three nested items without text. The outer one has a child, yet nothing below
// it holds text, so the whole chain goes.
TEST(Writer, LeavesOutNodesWithNothingButEmptyNodesUnderThem) {
  EXPECT_EQ(rewrite("- * *\n- a\n  -\n"), "- a\n");
}

TEST(Writer, WritesTasksWithLowerCaseDone) {
  N done = item("a", {item("b")});
  done.task = TaskState::Done;
  EXPECT_EQ(write(root("R", 0, {done})).text, "- [x] a\n  - b\n");
}

TEST(Writer, ListAfterHeadingGetsABlankLineAndListsStayTogether) {
  EXPECT_EQ(write(root("R", 1, {heading("H", 2), item("a"), item("b"), heading("G", 2)})).text,
            "# R\n\n## H\n\n- a\n- b\n\n## G\n");
}

// Item text starts two columns after the dash. A nested marker indented by less than 2 would be a
// sibling, and one more than three columns past that text would no longer start a list, hence 2 to
// 5.
TEST(Writer, NestingIndentIsClampedToTwoToFive) {
  const N doc = root("R", 0, {item("a", {item("b", {item("c")})})});
  for (const auto& [setting, used] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {4, 4}, {5, 5}, {8, 5}}) {
    const std::string pad(static_cast<std::size_t>(used), ' ');
    // The second option is the nesting indent. It adds up by depth, so with a setting of 8,
    // clamped to 5, "c" stands after ten spaces.
    EXPECT_EQ(write(doc, {3, setting}).text, "- a\n" + pad + "- b\n" + pad + pad + "- c\n") << setting;
  }
}

// The three empty lines inside the fence are part of the code and must come out unchanged, whereas
// the line breaks ending the topic "t" must not open a gap before "- u".
TEST(Writer, KeepsBlankLineRunsInsideContentButCollapsesJoins) {
  N code = heading("H", 2);
  code.content = "```\na\n\n\n\nb\n```";
  N trailing = item("t\n\n");
  trailing.meta = true;
  // The item's own empty lines would end its paragraph: they are left out.
  EXPECT_EQ(write(root("R", 1, {code, heading("G", 2, {trailing, item("u")})})).text,
            "# R\n\n## H\n\n```\na\n\n\n\nb\n```\n\n## G\n\n- t\n- u\n");
}

// Text that parses back to itself: the writer's canonical layout.
struct RoundCase {
  const char* name;
  const char* text;
  // Passed to the writer as its nesting indent. A text is canonical for one setting only when its
  // indents match it, so the cases carry their own.
  int list_indent;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }
class Canonical : public ::testing::TestWithParam<RoundCase> {};
TEST_P(Canonical, WritesItselfBack) { EXPECT_EQ(rewrite(GetParam().text, {3, GetParam().list_indent}), GetParam().text); }
// Paragraph or indented-code content needs an empty line before it, or it would continue the
// topic's paragraph; a fence can interrupt a paragraph and follows directly. The nine spaces
// before "code" are five of nesting and four that make it code. In the last case "-" right under
// "a" would be read as a heading underline instead of an empty item.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Canonical,
    ::testing::Values(
        RoundCase{"item paragraph content gets a blank line", "- a\n\n  second\n- b\n", 2},
        RoundCase{"item code content follows directly", "- a\n    ```\n    x\n    ```\n    - b\n", 4},
        RoundCase{"blank topic with code content", "-  \n  ```\n  x\n  ```\n", 2},
        RoundCase{"setext-looking content is kept apart", "- a\n\n  b\n  ---\n", 2},
        RoundCase{"indented code content keeps four columns", "- a\n\n         code\n", 5},
        RoundCase{"document opening with indented code", "    code\n\n# H\n", 2},
        RoundCase{"anchor reference links stay as written", "# R [[#^a1|label]]\n\n==mark== ![[file name.png]]\n", 2},
        RoundCase{"a lazy line keeps the indentation that kept it a line", "- a\n\n  b\n      * c\n", 2},
        RoundCase{"an empty item under a topic comes after an empty line", "- a\n\n  -  \n    - b\n", 2}));

TEST(Writer, NormalisesMarkersAndBlankLines) {
  // Changing the marker starts a new list in Markdown, but the nodes are siblings either way, so
  // the three lists come out as one with "-" throughout.
  EXPECT_EQ(rewrite("* a\n+ b\n\n\n1. c\n   * [X] d\n"), "- a\n- b\n- c\n  - [x] d\n");
  // A node's content is written before its children, so "after" moves up to join "para" ahead of
  // the list.
  EXPECT_EQ(rewrite("para\n\n- a\n\nafter\n\n## H\n"), "para\n\nafter\n\n- a\n\n## H\n");
}

// A U+FEFF that is text (a file joined after another keeps its byte-order
// mark mid-document) survives the write, also where content moves to the
// top and it would be read as the text's own byte-order mark.
struct MarkCase {
  const char* name;
  const char* body;
  const char* written;
  const char* tree;  // outline of the written text
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
class ByteOrderMarkText : public ::testing::TestWithParam<MarkCase> {};
// The written text is checked three ways: byte for byte, by the structure it parses to, and by a
// second rewrite that must change nothing.
TEST_P(ByteOrderMarkText, SurvivesAndKeepsTheStructure) {
  const MarkCase& c = GetParam();
  const std::string once = rewrite(c.body);
  EXPECT_EQ(once, c.written);
  EXPECT_EQ(outline(once), c.tree);
  EXPECT_EQ(rewrite(once), once);
}
// In the first case the paragraph after the list is content of the root and moves to the top.
// Written raw, its U+FEFF would be skipped as the file's mark and leave "-", an empty item; as a
// character reference it stays text. Just the first character is replaced: the second U+FEFF of
// the nested-list case stays raw, as does one below a heading. With two marks at the start, the
// first is the file's own and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Writer, ByteOrderMarkText,
    ::testing::Values(
        MarkCase{"a paragraph moved to the top", "- f\n\n\xEF\xBB\xBF- \n", "&#xFEFF;-\n\n- f\n",
                 "root:0 \"Untitled\" | \"&#xFEFF;-\"\n  list:0 @3 \"f\"\n"},
        MarkCase{"a paragraph that would turn into a nested list", "- f\n\n\xEF\xBB\xBF- \xEF\xBB\xBF- y\n",
                 "&#xFEFF;- \xEF\xBB\xBF- y\n\n- f\n",
                 "root:0 \"Untitled\" | \"&#xFEFF;- \xEF\xBB\xBF- y\"\n  list:0 @3 \"f\"\n"},
        MarkCase{"text after the file's own mark", "\xEF\xBB\xBF\xEF\xBB\xBFp\n\n- a\n", "&#xFEFF;p\n\n- a\n",
                 "root:0 \"Untitled\" | \"&#xFEFF;p\"\n  list:0 @3 \"a\"\n"},
        MarkCase{"content below a heading stays as it is", "# R\n\n\xEF\xBB\xBFp\n", "# R\n\n\xEF\xBB\xBFp\n",
                 "root:1 @1 \"R\" | \"\xEF\xBB\xBFp\"\n"}));

TEST(Writer, RoundTripKeepsTheTree) {
  const std::string text =
      "# Plan ^p1\n\nIntro with [[#^x|link]].\n\n## Tasks\n\n- [ ] one\n  - [/] sub\n\n  more\n- [?] two\n\n```csv\na,b\n```\n\n### Deep\n";
  // The input is not canonical yet: "more" moves ahead of "sub", and the fence after the list
  // moves ahead of the items. Line numbers shift with that, so the comparisons start from the
  // first rewrite and not from the input.
  const std::string once = rewrite(text);
  EXPECT_EQ(outline(once), outline(rewrite(once)));
  EXPECT_EQ(rewrite(once), once);
}

// Every line is indented by its depth: a deep chain's text grows with the
// square of its depth and is refused past the limit, its metadata still given.
TEST(Writer, RefusesATextOverItsLimit) {
  // Under a title root, a chain of items "y" ending in "x", `depth` items
  // deep: with 2-space nesting, d(d-1) spaces and 4 bytes a line.
  const auto chain = [](std::uint32_t depth) {
    WriterTree tree;
    for (std::uint32_t i = 0; i <= depth; ++i) {
      WriterNode w;
      w.topic = i == 0 ? "T" : i == depth ? "x" : "y";
      w.has_metadata = w.has_level = w.has_content = true;
      w.kind = i == 0 ? WriterKind::Root : WriterKind::List;
      // Every node before this one added one child, so the run of node i starts at index i and
      // holds i + 1. The last node's run starts at the end of the array and is empty.
      w.children_first = i;
      w.children_count = i < depth ? 1 : 0;
      if (i < depth) tree.children.push_back(i + 1);
      tree.nodes.push_back(w);
    }
    return tree;
  };
  // Depth 5000 gives 5000 * 4999 + 20000 = 25,015,000 bytes and depth 12000 gives 144,036,000. The
  // limit's floor has to lie between the two for both expectations to hold.
  for (const auto& [depth, refused] : std::vector<std::pair<std::uint64_t, bool>>{{5000, false}, {12000, true}}) {
    const WriterTree tree = chain(static_cast<std::uint32_t>(depth));
    const WriteResult result = mind_tree_to_markdown(tree, {3, 2});
    // The size is reported even for a refused text, so a caller can say how large it would have
    // been.
    EXPECT_EQ(result.text_bytes, depth * (depth - 1) + 4 * depth) << depth;
    EXPECT_EQ(result.limit_bytes, kWriteBackFloorBytes) << depth;
    EXPECT_EQ(result.metadata.size(), tree.nodes.size()) << depth;
    EXPECT_EQ(result.refused(), refused) << depth;
    // A refused result carries no pieces, so callers must ask refused() before joining them.
    EXPECT_EQ(result.pieces.empty(), result.refused()) << depth;
    if (!result.refused()) {
      EXPECT_EQ(join_pieces(tree, result).size(), result.text_bytes) << depth;
    }
  }
}

TEST(Writer, LimitGrowsWithTheTreesText) {
  WriterTree tree;
  // The quotient is rounded down, so this size plus one, times the factor, is just over the floor.
  // The first expectation thus sees the growing limit, and the one-letter topic below falls back
  // to the floor.
  const std::string big(kWriteBackFloorBytes / kWriteBackBytesPerTreeByte, 'a');
  WriterNode node;
  node.topic = big;
  tree.nodes.push_back(node);
  EXPECT_EQ(write_back_limit(tree), kWriteBackBytesPerTreeByte * (big.size() + 1));
  tree.nodes[0].topic = "a";
  EXPECT_EQ(write_back_limit(tree), kWriteBackFloorBytes);
}

// A topic that Markdown would read as block syntax is written with a
// backslash before its marker, and reads back as the same topic under the
// same parent. Ordinary topics are written as they are.
struct EscapeCase {
  const char* name;
  const char* topic;
  TaskState task;
  const char* item;        // the item's lines as written
  // Null means the topic must read back unchanged.
  const char* read_topic;  // the topic read back, where it cannot be the same
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
class TopicEscapes : public ::testing::TestWithParam<EscapeCase> {};

// The outline without its line numbers.
std::string shape(std::string_view body) {
  std::string text = outline(body);
  // Cuts from " @" up to the next blank, turning 'list:0 @3 "a"' into 'list:0 "a"'. A topic
  // containing " @" would be cut as well, so texts passed here must not have one.
  for (std::size_t at; (at = text.find(" @")) != std::string::npos;) text.erase(at, text.find(' ', at + 1) - at);
  return text;
}

// Repeats the outline's quoting, so that an expected topic can be compared with an outline row:
// line breaks become \n, and quotes and backslashes get a backslash in front.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') (out += '\\') += c;
    else out += c;
  }
  return out + '"';
}

TEST_P(TopicEscapes, WritesATopicThatReadsBackTheSame) {
  const EscapeCase& c = GetParam();
  N escaped = item(c.topic);
  escaped.task = c.task;
  // The sibling "next" shows that the topic does not leak out of its item: an unescaped fence, for
  // example, would change how the following line is read.
  const std::string text = write(root("R", 1, {heading("A", 2, {escaped, item("next")})})).text;
  EXPECT_EQ(text, std::string("# R\n\n## A\n\n") + c.item + "\n- next\n");
  const std::string task = c.task == TaskState::None ? "" : " [" + std::string(task_state_name(c.task)) + "]";
  const char* read = c.read_topic != nullptr ? c.read_topic : c.topic;
  EXPECT_EQ(shape(text), "root:1 \"R\"\n  heading:2 \"A\"\n    list:0" + task + " " + quoted(read) + "\n    list:0 \"next\"\n");
  EXPECT_EQ(rewrite(text), text);
}
// For numbers the backslash goes before the dot or parenthesis, as Markdown has no escape for
// digits. After a task marker the first line is no longer at a block start, so "- dash" stays
// plain there, but a task's second line is still escaped. "# x" alone can stay a heading, since an
// item's heading is read with its marks; with a second line the heading would end early and split
// the topic, so it is escaped.
INSTANTIATE_TEST_SUITE_P(
    Writer, TopicEscapes,
    ::testing::Values(
        EscapeCase{"a dash", "- dash", TaskState::None, "- \\- dash", nullptr},
        EscapeCase{"a plus", "+ x", TaskState::None, "- \\+ x", nullptr},
        EscapeCase{"a star", "* x", TaskState::None, "- \\* x", nullptr},
        EscapeCase{"a number and a dot", "1. num", TaskState::None, "- 1\\. num", nullptr},
        EscapeCase{"a number and a parenthesis", "12) num", TaskState::None, "- 12\\) num", nullptr},
        EscapeCase{"a quote", "> quote", TaskState::None, "- \\> quote", nullptr},
        EscapeCase{"a backtick fence", "```", TaskState::None, "- \\```", nullptr},
        EscapeCase{"a tilde fence", "~~~ x", TaskState::None, "- \\~~~ x", nullptr},
        EscapeCase{"a rule", "---", TaskState::None, "- \\---", nullptr},
        EscapeCase{"a rule of spaced stars", "* * *", TaskState::None, "- \\* * *", nullptr},
        EscapeCase{"an HTML comment", "<!-- c -->", TaskState::None, "- \\<!-- c -->", nullptr},
        EscapeCase{"an HTML block tag", "<div>", TaskState::None, "- \\<div>", nullptr},
        EscapeCase{"a link definition", "[x]: http://y", TaskState::None, "- \\[x]: http://y", nullptr},
        EscapeCase{"a footnote definition", "[^1]: note", TaskState::None, "- \\[^1]: note", nullptr},
        EscapeCase{"a one-line heading is the item's topic", "# x", TaskState::None, "- # x", nullptr},
        EscapeCase{"a heading over a second line", "# x\ny", TaskState::None, "- \\# x\ny", nullptr},
        EscapeCase{"an item on a second line", "a\n- b", TaskState::None, "- a\n\\- b", nullptr},
        EscapeCase{"an indented item on a second line", "a\n    - b", TaskState::None, "- a\n    \\- b", nullptr},
        EscapeCase{"a numbered item on a second line", "a\n2. b", TaskState::None, "- a\n2\\. b", nullptr},
        EscapeCase{"a heading on a second line", "a\n## h", TaskState::None, "- a\n\\## h", nullptr},
        EscapeCase{"a rule on a second line", "a\n---", TaskState::None, "- a\n\\---", nullptr},
        EscapeCase{"an underline in the item", "a\n  ===", TaskState::None, "- a\n  \\===", nullptr},
        EscapeCase{"a fence on a second line", "a\n```", TaskState::None, "- a\n\\```", nullptr},
        EscapeCase{"a table's delimiter row in the item", "a | b\n  --|--", TaskState::None, "- a | b\n  \\--|--", nullptr},
        EscapeCase{"a task's text is text after its marker", "- dash", TaskState::Done, "- [x] - dash", nullptr},
        EscapeCase{"a task's second line", "a\n> q", TaskState::Doing, "- [/] a\n\\> q", nullptr},
        EscapeCase{"an empty line would end the item", "a\n\nb", TaskState::None, "- a\nb", "a\nb"},
        EscapeCase{"ordinary text", "dash - x, C++ and C#", TaskState::None, "- dash - x, C++ and C#", nullptr},
        EscapeCase{"a hash that is no heading", "#tag 1.5 litres", TaskState::None, "- #tag 1.5 litres", nullptr},
        EscapeCase{"inline HTML", "<b>bold</b> text", TaskState::None, "- <b>bold</b> text", nullptr},
        EscapeCase{"a link", "[link](http://x): more", TaskState::None, "- [link](http://x): more", nullptr},
        EscapeCase{"a lazy second line", "a | b\n--|-- and ===", TaskState::None, "- a | b\n--|-- and ===", nullptr}));

// A "##" heading ends at its line break, so the break in the topic is written as a space;
// otherwise "b" would become content.
TEST(Writer, AHeadingTopicStaysOneLine) {
  const std::string text = write(root("R", 1, {heading("a\nb", 2, {item("x")})})).text;
  EXPECT_EQ(text, "# R\n\n## a b\n\n- x\n");
}

TEST(Writer, ReadsAWrittenEscapeOnlyWhereTheWriterPutsOne) {
  // Backslashes the writer would not have written stay in the topic.
  EXPECT_EQ(shape("- \\-dash\n- 1\\.5\n- a\n  b\\- c\n"),
            "root:0 \"Untitled\"\n  list:0 \"\\\\-dash\"\n  list:0 \"1\\\\.5\"\n  list:0 \"a\\n  b\\\\- c\"\n");
}

}  // namespace
}  // namespace quillora::engine
