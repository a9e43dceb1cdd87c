/*
 * Checks the HTML made from a node's Markdown, both for its inline topic and for the tables and
 * code blocks in its content. A shortcut for simple topics is held against the full parse, and
 * tables of cases then fix the exact output. Where a result also carries positions, for anchor
 * text or diagrams, the tests cut the HTML at those offsets and compare the piece, so text and
 * positions have to stay in step.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/node_html.hpp"
#include "document/simple_topic.hpp"

namespace quillora::engine {
namespace {

struct Case {
  const char* name;
  const char* markdown;
  const char* html;
};
// GoogleTest finds this overload by the argument's type and prints the case name for a parameter
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Simple topics skip the parse; where they do, the HTML is the parse's.
TEST(SimpleTopicHtml, EqualsTheParsedHtmlOrDeclines) {
  // The flag states whether the shortcut may take the topic. Small differences decide: "**c d**."
  // is taken, but "**b**c", with a letter right after the closing marks, is left to the parse.
  const struct {
    const char* topic;
    bool simple;
  } cases[] = {
      {"plain words, (and) 'some' \"marks\" 12%", true},
      {"alpha **beta**", true},
      {"a *b* and **c d**. then", true},
      {"x `y<&\"z*` w", true},
      {"Section 12 `a` **b**, *c*", true},
      {"  lead and trail  ", true},
      {"x`a``b`", false},  // a double backtick would not close the first span
      {"x `a` ``b``", false},
      {"x ` y`", false},
      {"a ***b***", false},
      {"a **b**c", false},
      {"a **b *c** d*", false},
      {"2*3*4", false},
      {"- item", false},
      {"see www.example.com", false},
      {"a\nb", false},
      {"a [[^id]]", false},
      {"a ==b==", false},
  };
  for (const auto& c : cases) {
    // The text already in the string shows that the function appends, and that it leaves the
    // string untouched when it declines.
    std::string simple = "kept:";
    const bool took = append_simple_topic_html(simple, c.topic);
    EXPECT_EQ(took, c.simple) << c.topic;
    NodeHtml parsed;
    append_parsed_topic_html(parsed, c.topic);
    // A declined topic is compared with the bare prefix, so even partly written output would fail.
    EXPECT_EQ(simple, took ? "kept:" + parsed.html : std::string("kept:")) << c.topic;
  }
}

class TopicHtml : public ::testing::TestWithParam<Case> {};
// No limit is passed, so these topics are rendered whole.
TEST_P(TopicHtml, RendersInline) { EXPECT_EQ(topic_to_html(GetParam().markdown).html, GetParam().html); }
// In "==== a==b==c" the second pair of signs opens the highlight and the next pair closes it,
// which leaves the first pair and the last as text. Links with a scheme such as "javascript:" keep
// only their label, while images may also use "data:". A video thumbnail needs an id of eleven
// characters, found even behind another query parameter; "short" has five and stays a plain image.
INSTANTIATE_TEST_SUITE_P(
    Topics, TopicHtml,
    ::testing::Values(
        Case{"empty", "", ""}, Case{"one space", " ", " "},
        Case{"marks", "**b** ==m== ~~d~~ `c`", "<strong>b</strong> <mark>m</mark> <del>d</del> <code>c</code>"},
        Case{"emphasis and escapes", "*e* & <i>x</i> \"q\" 'a'", "<em>e</em> &amp; &lt;i&gt;x&lt;/i&gt; &quot;q&quot; 'a'"},
        Case{"highlights match left to right", "==== a==b==c", "==<mark> a</mark>b==c"},
        Case{"highlight across brackets", "==a[b==", "<mark>a[b</mark>"},
        Case{"hard break", "a\\\nb", "a<br>b"},
        Case{"soft break stays a line break", "a\nb", "a\nb"},
        Case{"heading", "## Title", "<span class=\"md-h md-h2\">Title</span>"},
        Case{"list item loses its marker", "- item *x*", "item <em>x</em>"},
        Case{"raw HTML block shows as text", "<div>\nhi\n</div>", "&lt;div&gt;\nhi\n&lt;/div&gt;"},
        Case{"web link", "[go](https://x.org/?a=1&b=2)",
             "<span class=\"md-link\" data-href=\"https://x.org/?a=1&amp;b=2\" title=\"Ctrl/\xE2\x8C\x98+click to open\">go</span>"},
        Case{"relative link", "[f](notes/a.md)",
             "<span class=\"md-link\" data-href=\"notes/a.md\" title=\"Ctrl/\xE2\x8C\x98+click to open\">f</span>"},
        Case{"other scheme keeps only the text", "[x](javascript:alert(1)) [y](file:///etc)", "x y"},
        Case{"image", "![a \"b\"](pic.png)", "<img class=\"md-img\" src=\"pic.png\" alt=\"a &quot;b&quot;\">"},
        Case{"image of another scheme gives its alt", "![alt](javascript:x)", "alt"},
        Case{"data image", "![d](data:image/png;base64,AA)", "<img class=\"md-img\" src=\"data:image/png;base64,AA\" alt=\"d\">"},
        Case{"YouTube thumbnail", "![](https://www.youtube.com/watch?t=1&v=dQw4w9WgXcQ)",
             "<img class=\"md-img md-yt-thumb\" src=\"https://img.youtube.com/vi/dQw4w9WgXcQ/mqdefault.jpg\" alt=\"YouTube\" "
             "data-yt-id=\"dQw4w9WgXcQ\">"},
        Case{"YouTube short link with alt", "![clip](https://youtu.be/dQw4w9WgXcQ)",
             "<img class=\"md-img md-yt-thumb\" src=\"https://img.youtube.com/vi/dQw4w9WgXcQ/mqdefault.jpg\" alt=\"clip\" "
             "data-yt-id=\"dQw4w9WgXcQ\">"},
        Case{"not eleven characters", "![v](https://youtu.be/short)", "<img class=\"md-img\" src=\"https://youtu.be/short\" alt=\"v\">"},
        Case{"thematic break alone falls back to the text", "---", "---"}));

TEST(TopicHtml, ReportsTextThatMayHoldAnchorReferences) {
  const NodeHtml out = topic_to_html("**a** see [[#^id|the label]] now");
  // Stops the test when the count is wrong, because the next line reads the first element.
  ASSERT_EQ(out.anchor_text.size(), 1u);
  const Span s = out.anchor_text[0];
  // The span holds byte offsets into the finished HTML, with the end exclusive. Here it starts at
  // 18, right after "<strong>a</strong>", and ends at 45, the end of the text.
  EXPECT_EQ(out.html.substr(s.begin, s.end - s.begin), " see [[#^id|the label]] now");
  // A single bracket cannot start an anchor reference, so nothing is reported.
  EXPECT_TRUE(topic_to_html("plain [a] text").anchor_text.empty());
}

TEST(TopicHtml, ALongTopicShowsItsFirstCharactersAndAnEllipsis) {
  // Holds strings rather than literals because one topic is built at run time.
  struct Cut {
    std::string topic;
    std::string html;
  };
  const std::string many(500, 'x');
  for (const Cut& c : {
           Cut{"a **b**", "a <strong>b</strong>"},                  // within the limit: unchanged
           Cut{"abcdefgh", "abcdefgh"},                             // exactly the limit
           Cut{"abcdefghi", "abcdefgh\xE2\x80\xA6"},               // one more
           Cut{"a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9z", "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6"},  // counts characters, not bytes
           Cut{"**b** and more", "<strong>b</strong> an\xE2\x80\xA6"},  // Markdown within the shown part
           Cut{"abc     defg", "abc\xE2\x80\xA6"},                   // trailing spaces of the cut dropped
           Cut{many, "xxxxxxxx\xE2\x80\xA6"},
       }) {
    // The limit of 8 applies to the Markdown source, marks included: "**b** and more" is cut to
    // "**b** an" before it is rendered. "abc" with its five blanks also makes eight, and the
    // blanks go before the ellipsis is added.
    EXPECT_EQ(topic_to_html(c.topic, 8).html, c.html) << c.topic;
  }
  EXPECT_EQ(topic_to_html(many).html, many);  // no limit given: the whole topic
}

class ContentHtml : public ::testing::TestWithParam<Case> {};
// The false says that there is no hook for diagrams, so mermaid blocks come out as ordinary code.
TEST_P(ContentHtml, RendersTablesAndCode) { EXPECT_EQ(content_blocks_to_html(GetParam().markdown, false).html, GetParam().html); }
// Prose, lists and quotes give nothing, not even the wrapper, and so does a csv block without
// rows. Csv rows are filled up to the widest one: with three cells in the second row, the header
// gains one empty cell and the row "x" gains two. The language name matches in any case and with a
// trailing blank. A table with only a header has no tbody.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ContentHtml,
    ::testing::Values(
        Case{"empty", "", ""}, Case{"only paragraphs and lists", "para\n\n- a\n\n> q", ""},
        Case{"table with alignment", "| a | b | c |\n|:--|:-:|--:|\n| *1* | 2 | 3 |",
             "<div class=\"ql-blocks\"><table class=\"md-table\"><thead><tr><th style=\"text-align:left\">a</th>"
             "<th style=\"text-align:center\">b</th><th style=\"text-align:right\">c</th></tr></thead><tbody><tr>"
             "<td style=\"text-align:left\"><em>1</em></td><td style=\"text-align:center\">2</td>"
             "<td style=\"text-align:right\">3</td></tr></tbody></table></div>"},
        Case{"header-only table", "| a |\n|---|", "<div class=\"ql-blocks\"><table class=\"md-table\"><thead><tr><th>a</th></tr></thead></table></div>"},
        Case{"csv block with ragged rows", "```CSV \nh1,h2\n1,2,3\nx\n```",
             "<div class=\"ql-blocks\"><table class=\"md-table ql-csv\"><thead><tr><th>h1</th><th>h2</th><th></th></tr></thead>"
             "<tbody><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>x</td><td></td><td></td></tr></tbody></table></div>"},
        Case{"csv block without rows", "```csv\n```", ""},
        Case{"code, and mermaid without a hook", "```js\na<b\n```\n\n```mermaid\ngraph\n```",
             "<div class=\"ql-blocks\"><pre class=\"ql-code\"><code>a&lt;b\n</code></pre><pre class=\"ql-code\"><code>graph\n</code></pre></div>"},
        Case{"indented code after prose", "prose\n\n    code", "<div class=\"ql-blocks\"><pre class=\"ql-code\"><code>code\n</code></pre></div>"},
        Case{"code indented by a tab", "\tcode", "<div class=\"ql-blocks\"><pre class=\"ql-code\"><code>code\n</code></pre></div>"},
        Case{"tilde fence", "~~~\nx\n~~~", "<div class=\"ql-blocks\"><pre class=\"ql-code\"><code>x\n</code></pre></div>"}));

TEST(ContentHtml, MermaidWithAHookBecomesAPlaceholder) {
  const NodeHtml out = content_blocks_to_html("```mermaid\ngraph \"A\"\n```", true);
  // The source sits in an attribute, so its quotes are escaped here, while the diagram entry
  // checked below keeps the raw text.
  const std::string placeholder = "<div class=\"ql-mermaid\" data-ql-src=\"graph &quot;A&quot;\n\">\xE2\x8F\xB3</div>";
  EXPECT_EQ(out.html, "<div class=\"ql-blocks\">" + placeholder + "</div>");
  ASSERT_EQ(out.diagrams.size(), 1u);
  EXPECT_EQ(out.diagrams[0].source, "graph \"A\"\n");
  // These offsets count from the start of the whole HTML, wrapper included, so the placeholder
  // begins at 23.
  EXPECT_EQ(out.html.substr(out.diagrams[0].placeholder.begin, out.diagrams[0].placeholder.end - out.diagrams[0].placeholder.begin),
            placeholder);
}

}  // namespace
}  // namespace quillora::engine
