/*
 * Checks document_html from Markdown to finished HTML. The table of cases compares whole outputs,
 * with raw HTML kept or dropped, while the separate tests look at footnote markup and at the alt
 * ranges reported beside the HTML. Those ranges are offsets into the returned HTML, so the tests
 * cut the values out of that same string.
 */
#include <gtest/gtest.h>

#include "document/document_html.hpp"

namespace quillora::engine {
namespace {

struct Case {
  const char* name;
  const char* markdown;
  bool keep_raw_html;
  const char* html;
};
// Keeps failure messages to the case's name; GoogleTest picks it up by argument type.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DocumentHtmlOf : public ::testing::TestWithParam<Case> {};
TEST_P(DocumentHtmlOf, WritesTheWholeDocument) {
  EXPECT_EQ(document_html(GetParam().markdown, GetParam().keep_raw_html).html, GetParam().html);
}
// Outputs are compared byte for byte, line breaks included. With raw HTML dropped, inline tags go
// but the text between them stays, whereas an HTML block goes together with its content. Only a
// marker at the start of an item becomes a checkbox, so a later "[x]" remains text.
INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentHtmlOf,
    ::testing::Values(
        Case{"heading and a word", "# Title\n\nword", false, "<h1>Title</h1>\n<p>word</p>\n"},
        Case{"raw HTML dropped without a trace", "a <b>x</b> c\n\n<div>\nblock\n</div>\n\nend", false, "<p>a x c</p>\n<p>end</p>\n"},
        Case{"raw HTML kept", "a <b>x</b> c\n\n<div>\nblock\n</div>", true, "<p>a <b>x</b> c</p>\n<div>\nblock\n</div>\n"},
        Case{"unsafe address emptied", "[x](javascript:alert(1))", false, "<p><a href=\"\">x</a></p>\n"},
        Case{"task box ticked by its own marker only", "- [ ] todo with [x] later\n- [x] done", false,
             "<ul>\n<li><input type=\"checkbox\" disabled=\"\" /> todo with [x] later</li>\n"
             "<li><input type=\"checkbox\" checked=\"\" disabled=\"\" /> done</li>\n</ul>\n"},
        Case{"ordered task item", "3. [X] a [ ] b", false,
             "<ol start=\"3\">\n<li><input type=\"checkbox\" checked=\"\" disabled=\"\" /> a [ ] b</li>\n</ol>\n"},
        Case{"highlight and other task states stay literal", "==x==\n\n- [-] x", false, "<p>==x==</p>\n<ul>\n<li>[-] x</li>\n</ul>\n"},
        Case{"table", "| a | b |\n|:--|--:|\n| 1 | 2 |", false,
             "<table>\n<thead>\n<tr>\n<th align=\"left\">a</th>\n<th align=\"right\">b</th>\n</tr>\n</thead>\n"
             "<tbody>\n<tr>\n<td align=\"left\">1</td>\n<td align=\"right\">2</td>\n</tr>\n</tbody>\n</table>\n"},
        Case{"autolink literal and strikethrough", "see www.example.com ~~old~~", false,
             "<p>see <a href=\"http://www.example.com\">www.example.com</a> <del>old</del></p>\n"},
        Case{"image keeps its alt text whole", "![Logo|120](x.png \"T\")", false,
             "<p><img src=\"x.png\" alt=\"Logo|120\" title=\"T\" /></p>\n"}));

TEST(DocumentHtml, RendersFootnotes) {
  // Only fragments are looked for, so the markup around them can change without failing this test.
  const std::string html = document_html("text[^n]\n\n[^n]: the note", false).html;
  EXPECT_NE(html.find("<sup class=\"footnote-ref\"><a href=\"#fn-n\""), std::string::npos) << html;
  EXPECT_NE(html.find("<section class=\"footnotes\" data-footnotes>"), std::string::npos) << html;
  EXPECT_NE(html.find("<p>the note"), std::string::npos) << html;
}

TEST(DocumentHtml, ReportsTheAltOfEachMarkdownImage) {
  const DocumentHtml out = document_html("![Logo|120](x.png) and ![a *\"b\"* `c`|3x4](y.png)\n\n![](z.png)", false);
  // The count must hold before going on, since the checks below index the list up to 2.
  ASSERT_EQ(out.image_alts.size(), 3u) << out.html;
  const auto value = [&](std::size_t k) {
    const Span s = out.image_alts[k].value;
    return out.html.substr(s.begin, s.end - s.begin);
  };
  EXPECT_EQ(value(0), "Logo|120");
  EXPECT_EQ(out.image_alts[0].text, "Logo|120");
  // The range covers the escaped attribute value, while the text field beside it holds plain
  // quotes. Both have lost the emphasis and code markers.
  EXPECT_EQ(value(1), "a &quot;b&quot; c|3x4");
  EXPECT_EQ(out.image_alts[1].text, "a \"b\" c|3x4");
  EXPECT_EQ(value(2), "");
  // An empty alt still reports a usable position: the five bytes before it must open the
  // attribute.
  EXPECT_EQ(out.html.substr(out.image_alts[2].value.begin - 5, 5), "alt=\"");
}

TEST(DocumentHtml, LeavesRawImagesAndNestedImagesOut) {
  // Raw images are kept in the HTML as written, in a block and inside a paragraph alike, but
  // neither is reported.
  const DocumentHtml raw = document_html("<img alt=\"a|9\" src=\"p.png\">\n\nx <img alt=\"b|2\">", true);
  EXPECT_TRUE(raw.image_alts.empty());
  EXPECT_EQ(raw.html, "<img alt=\"a|9\" src=\"p.png\">\n<p>x <img alt=\"b|2\"></p>\n");
  // An image in an image's alt text adds only its text to the outer alt.
  const DocumentHtml nested = document_html("![out ![in|5](i.png)|7](o.png)", false);
  // One entry for two images: the inner "in|5" is joined into the outer text ahead of the outer
  // "|7", and the inner image has no range of its own.
  ASSERT_EQ(nested.image_alts.size(), 1u) << nested.html;
  EXPECT_EQ(nested.image_alts[0].text, "out in|5|7");
}

}  // namespace
}  // namespace quillora::engine
