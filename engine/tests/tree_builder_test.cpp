/*
 * Runs Markdown bodies through the outline helper and compares the result with a literal tree, so
 * one string checks nesting, levels, task states, source lines, topics and content together. Two
 * tables feed the same parameterised test, one centred on headings and the content around them,
 * the other on list items. The last test reads node ids and parent links directly, which the
 * outline does not print.
 */
#include <gtest/gtest.h>

#include "tests/outline.hpp"

namespace quillora::engine {
namespace {

using testing::outline;

struct Case {
  const char* name;
  const char* markdown;
  const char* tree;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TreeBuilder : public ::testing::TestWithParam<Case> {};

// The Markdown is added to the failure message because the case name alone does not show the
// input.
TEST_P(TreeBuilder, BuildsTheTree) { EXPECT_EQ(outline(GetParam().markdown), GetParam().tree) << GetParam().markdown; }

// A row reads kind:level, @line, the quoted topic, then content after a bar; two spaces of indent
// are one step of depth. A root at level 0 has no heading behind it and so no line. Content lying
// on both sides of a list is joined with an empty line: "intro" and "after" become one text on the
// root, ahead of the list. The outline doubles backslashes, so the four in the C++ literal before
// "*c" stand for one in the topic, where the escape of the star was kept.
const Case kSections[] = {
    {"empty body", "", "root:0 \"Untitled\"\n"},
    {"first level-1 heading is the root; later ones are sections",
     "# A\n\n# B\n\n## C\n",
     "root:1 @1 \"A\"\n  heading:1 @3 \"B\"\n    heading:2 @5 \"C\"\n"},
    {"comment first makes a title root", "<!-- c -->\n# A\n",
     "root:0 \"Untitled\" | \"<!-- c -->\"\n  heading:1 @2 \"A\"\n"},
    {"level-2 first", "## Two\n", "root:0 \"Untitled\"\n  heading:2 @1 \"Two\"\n"},
    {"skipped levels", "# R\n### Three\n## Two\n",
     "root:1 @1 \"R\"\n  heading:3 @2 \"Three\"\n  heading:2 @3 \"Two\"\n"},
    {"heading mark without text", "# R\n##\n", "root:1 @1 \"R\"\n  heading:2 @2 \" \"\n"},
    {"closing hashes stay", "# R #\n", "root:1 @1 \"R #\"\n"},
    {"escaped brackets lose backslashes", "# \\[a\\] \\(b\\) \\! \\*c\n", "root:1 @1 \"[a] (b) ! \\\\*c\"\n"},
    {"an escaped backslash escapes nothing", "# \\\\[a] \\\\\\[\n", "root:1 @1 \"\\\\\\\\[a] \\\\\\\\[\"\n"},
    {"setext topic is its text lines", "Title\n=====\n\nSub\n---\ntext\n",
     "root:1 @1 \"Title\"\n  heading:2 @4 \"Sub\" | \"text\"\n"},
    {"paragraph after a list joins the section's content", "# R\nintro\n\n- a\n\nafter\n",
     "root:1 @1 \"R\" | \"intro\\n\\nafter\"\n  list:0 @4 \"a\"\n"},
    {"list in a quote stays content", "> - a\n> - b\n", "root:0 \"Untitled\" | \"> - a\\n> - b\"\n"},
    {"reference definitions stay where they stand", "[a]: /u\n# R\n[b]: /v\ntext [a]\n",
     "root:0 \"Untitled\" | \"[a]: /u\"\n  heading:1 @2 \"R\" | \"[b]: /v\\ntext [a]\"\n"},
    {"footnote definition stays in its section", "# R\n## A\n[^1]: note\n\n## B\ntext[^1]\n",
     "root:1 @1 \"R\"\n  heading:2 @2 \"A\" | \"[^1]: note\"\n  heading:2 @5 \"B\" | \"text[^1]\"\n"},
    {"byte-order mark is skipped", "\xEF\xBB\xBF# R\n- a\n", "root:1 @1 \"R\"\n  list:0 @2 \"a\"\n"},
    {"content keeps indented code at the start", "    code\n\n# R\n",
     "root:0 \"Untitled\" | \"    code\"\n  heading:1 @3 \"R\"\n"},
    {"trailing white space of blocks goes", "para   \n\n```\ncode\n\n\n",
     "root:0 \"Untitled\" | \"para\\n\\n```\\ncode\"\n"},
};
INSTANTIATE_TEST_SUITE_P(Sections, TreeBuilder, ::testing::ValuesIn(kSections));

// Indentation is measured in columns, not bytes. In "-\ta" the text starts at column 4 and the two
// tabs before "code" reach column 8, so four spaces remain and it is still indented code. In the
// lazy case the item's text starts at column 6: "b" loses its indentation, but "* c" stands at
// column 4, short of the item's, and keeps its four spaces. An item with no text of its own gets a
// single blank as its topic.
const Case kItems[] = {
    {"task markers of both rules",
     "- [x] a\n- [X] b\n- [ ] c\n- [-] d\n- [/] e\n- [?] f\n- [!] g\n",
     "root:0 \"Untitled\"\n  list:0 [done] @1 \"a\"\n  list:0 [done] @2 \"b\"\n  list:0 [todo] @3 \"c\"\n"
     "  list:0 [cancelled] @4 \"d\"\n  list:0 [doing] @5 \"e\"\n  list:0 [review] @6 \"f\"\n  list:0 [important] @7 \"g\"\n"},
    {"marker without a blank after it is text", "- [x]a\n", "root:0 \"Untitled\"\n  list:0 @1 \"[x]a\"\n"},
    {"bracket outside the set is text", "- [y] a\n", "root:0 \"Untitled\"\n  list:0 @1 \"[y] a\"\n"},
    {"task state from the item's own text", "- [ ] todo with [x] later\n",
     "root:0 \"Untitled\"\n  list:0 [todo] @1 \"todo with [x] later\"\n"},
    {"task item opening with markup", "- [x] **bold** and `code`\n",
     "root:0 \"Untitled\"\n  list:0 [done] @1 \"**bold** and `code`\"\n"},
    {"escaped marker counts", "- \\[x\\] done\n", "root:0 \"Untitled\"\n  list:0 [done] @1 \"done\"\n"},
    {"ordered item", "3. third\n", "root:0 \"Untitled\"\n  list:0 @1 \"third\"\n"},
    {"two-line topic keeps the second line's spaces", "- one\n   two\n", "root:0 \"Untitled\"\n  list:0 @1 \"one\\n   two\"\n"},
    {"code first, paragraph is the topic", "- ```\n  x\n  ```\n  topic\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"topic\" | \"```\\nx\\n```\"\n"},
    {"second paragraph is content", "- a\n\n  b\n\n      code\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"a\" | \"b\\n\\n    code\"\n"},
    {"heading in an item keeps its marks", "- ## h\n", "root:0 \"Untitled\"\n  list:0 @1 \"## h\"\n"},
    {"nested-only item", "- - x\n", "root:0 \"Untitled\"\n  list:0 @1 \" \"\n    list:0 @1 \"x\"\n"},
    {"content indentation past the item's goes", "- a\n\n     para\n\n  ```\n    code\n  ```\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"a\" | \"para\\n\\n```\\n  code\\n```\"\n"},
    {"tabs in the item's indentation are expanded", "-\ta\n\n\t\tcode\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"a\" | \"    code\"\n"},
    {"lazy content line keeps its indentation", "  1.  a\n\n        b\n    * c\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"a\" | \"b\\n    * c\"\n"},
    {"a table under the topic's last line", "- a\n  b | c\n  --|--\n  x | y\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"a\" | \"b | c\\n--|--\\nx | y\"\n"},
    {"reference definition in an item stays its content", "- [a]: /u\n  topic\n",
     "root:0 \"Untitled\"\n  list:0 @1 \"topic\" | \"[a]: /u\"\n"},
};
INSTANTIATE_TEST_SUITE_P(Items, TreeBuilder, ::testing::ValuesIn(kItems));

// A parent can have a higher id than its child, so code walking the nodes by id must not expect to
// meet parents first. Here a1 is node 1 and its parent a is node 2.
TEST(TreeIds, NestedItemsAreMadeBeforeTheirParent) {
  const std::string body = "# R\n- a\n  - a1\n- b\n";
  const MindTree tree = markdown_to_mind_tree(body);
  // This must stop the test on failure, since the lines below index up to node 3.
  ASSERT_EQ(tree.nodes.size(), 4u);
  // ids follow creation: root, a1 (inside a), a, b.
  EXPECT_EQ(topic_text(tree, 1, body), "a1");
  EXPECT_EQ(topic_text(tree, 2, body), "a");
  EXPECT_EQ(topic_text(tree, 3, body), "b");
  EXPECT_EQ(tree.nodes[1].parent, 2);
  EXPECT_EQ(tree.nodes[2].parent, 0);
}

}  // namespace
}  // namespace quillora::engine
