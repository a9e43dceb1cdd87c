// Fuzzes the document engine with Markdown bodies. The first two bytes
// choose the write-back settings (listIndent 1..8, maxHeadingLevel 1..6).
// Properties checked on every input:
//   - every topic and content span lies inside the body on character
//     boundaries, and its UTF-16 offsets slice the same text;
//   - writing back settles: within a few rounds of write(parse(.)) the text
//     reaches a fixed point, where write∘parse is idempotent. One round is
//     not always enough: the write-back's own normalisations can change the
//     tree they write (a setext heading of several lines, a first heading
//     that becomes the root, content moved above children that an unclosed
//     fence then swallows), and each such change may expose another.
//   - node HTML of every topic and content renders without faults, and a
//     topic simple enough to skip the parse (the body itself read as one
//     topic too) gives the parse's HTML;
//   - the document's HTML, raw HTML kept or dropped, reports each image's
//     alt value between its attribute's quotes, and no marker byte is left.
// Inputs that once failed stay in engine/fuzz/regressions/, replayed by
// scripts/fuzz-engine.sh on every run.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/utf16_index.hpp"
#include "document/csv.hpp"
#include "document/document_html.hpp"
#include "document/js_space.hpp"
#include "document/materialize.hpp"
#include "document/node_html.hpp"
#include "document/simple_topic.hpp"
#include "document/writer.hpp"

namespace {

using namespace quillora::engine;

[[noreturn]] void fail(const char* what, std::string_view a, std::string_view b = {}) {
  std::fprintf(stderr, "property failed: %s\n--- first\n%.*s\n--- second\n%.*s\n", what, static_cast<int>(a.size()), a.data(),
               static_cast<int>(b.size()), b.data());
  std::abort();
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = decode_utf8(s, i);
    if (d.code_point == 0xFFFD && d.length == 1 && s.compare(i, 3, "\xEF\xBF\xBD") != 0) return false;
    i += d.length;
  }
  return true;
}

// A span must start and end on character boundaries, and its UTF-16 range
// must hold as many units as its characters take.
void check_span(std::string_view body, const Utf16Index& utf16, Span s) {
  if (s.begin > s.end || s.end > body.size()) fail("span outside the body", body);
  auto boundary = [&](std::uint32_t at) { return at == body.size() || (static_cast<unsigned char>(body[at]) >> 6) != 2; };
  if (!boundary(s.begin) || !boundary(s.end)) fail("span inside a character", body);
  std::size_t units = 0;
  for (std::size_t i = s.begin; i < s.end;) {
    const Decoded d = decode_utf8(body, i);
    units += d.code_point > 0xFFFF ? 2 : 1;
    i += d.length;
  }
  if (utf16.to_utf16(s.end) - utf16.to_utf16(s.begin) != units) fail("UTF-16 range of a span", body);
}

// The text written back, or nothing when it is over its size limit (only a
// body far longer than the fuzzer's inputs nests deep enough for that).
std::optional<std::string> write_back(std::string_view body, const WriterOptions& options) {
  const OwnedTree tree = materialize(markdown_to_mind_tree(body), body, "Untitled");
  const WriterTree input = writer_input(tree);
  const WriteResult written = mind_tree_to_markdown(input, options);
  if (written.refused()) return std::nullopt;
  const std::string text = join_pieces(input, written);
  if (text.size() != written.text_bytes) fail("write-back size differs from its text", body, text);
  if (text.empty() || text.back() != '\n') fail("write-back must end with a line break", body, text);
  return text;
}

// A topic the shortcut takes has the HTML of its parse.
void check_simple_topic(std::string_view topic) {
  std::string simple;
  if (!append_simple_topic_html(simple, topic)) return;
  NodeHtml parsed;
  append_parsed_topic_html(parsed, topic);
  if (simple != parsed.html) fail("a simple topic's HTML differs from its parse's", topic, simple);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const WriterOptions options{data[1] % 6 + 1, data[0] % 8 + 1};
  const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);

  const MindTree tree = markdown_to_mind_tree(body);
  if (valid_utf8(body)) {
    const Utf16Index utf16(body);
    for (const Span& s : tree.topic_spans) check_span(body, utf16, s);
    for (const ContentLine& l : tree.content_lines) check_span(body, utf16, l.text);
  }

  constexpr int kRounds = 5;
  std::optional<std::string> text = write_back(body, options);
  for (int round = 1; text; ++round) {
    std::optional<std::string> again = write_back(*text, options);
    if (!again || *again == *text) break;
    if (round == kRounds) fail("write-back does not settle", *text, *again);
    text = std::move(again);
  }

  const OwnedTree owned = materialize(tree, body, "Untitled");
  if (valid_utf8(body)) check_simple_topic(body);
  for (const OwnedNode& n : owned.nodes) {
    check_simple_topic(n.topic);
    topic_to_html(n.topic);
    content_blocks_to_html(n.content, true);
  }
  for (bool keep : {false, true}) {
    const DocumentHtml doc = document_html(body, keep);
    if (doc.html.find_first_of("\xFE\xFF") != std::string::npos) fail("a marker byte is left in the HTML", doc.html);
    for (const DocumentHtml::ImageAlt& alt : doc.image_alts) {
      const std::string_view html(doc.html);
      if (alt.value.begin < 5 || alt.value.end >= html.size() || html.substr(alt.value.begin - 5, 5) != "alt=\"" ||
          html[alt.value.end] != '"') {
        fail("an alt range is not an alt value", html);
      }
    }
  }
  parse_csv(body);
  return 0;
}
