// Node HTML calls: results as small objects, positions in UTF-16.

#include <emscripten/val.h>

#include "core/utf16_index.hpp"
#include "core/utf8.hpp"
#include "document/document_html.hpp"
#include "document/node_html.hpp"
#include "wasm/calls.hpp"

namespace quillora::engine::wasm {
namespace {

using emscripten::val;

// Appends the anchor-text ranges of `part` (bytes within it), shifted to
// UTF-16 offsets of the whole output.
void push_ranges(val& list, const std::vector<Span>& spans, const Utf16Index& utf16, std::size_t shift) {
  for (const Span& s : spans) {
    list.call<void>("push", static_cast<double>(utf16.to_utf16(shift + s.begin)));
    list.call<void>("push", static_cast<double>(utf16.to_utf16(shift + s.end)));
  }
}

}  // namespace

// The topics lie one after another in the text buffer, their byte bounds
// (count + 1 of them) in the int buffer. Gives {html, bounds, anchors}: all
// topics' HTML run together, where each one ends, and the ranges of text
// that may hold anchor references. `shown_chars` (0: no limit) cuts long
// topics as a node shows them.
val topics_html(std::uint32_t text_length, std::uint32_t count, std::uint32_t shown_chars) {
  const std::string_view text = inputs().text_view(text_length);
  const std::int32_t* bounds = inputs().ints.data();
  NodeHtml all;
  std::vector<std::size_t> ends;
  ends.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto begin = static_cast<std::size_t>(bounds[i]);
    append_topic_html(all, text.substr(begin, static_cast<std::size_t>(bounds[i + 1]) - begin), shown_chars);
    ends.push_back(all.html.size());
  }
  const Utf16Index utf16(all.html);
  // One copy into a typed array instead of a call into JavaScript per topic.
  std::vector<std::uint32_t> ends16;
  ends16.reserve(ends.size());
  for (std::size_t e : ends) ends16.push_back(static_cast<std::uint32_t>(utf16.to_utf16(e)));
  val ranges = val::array();
  push_ranges(ranges, all.anchor_text, utf16, 0);
  val out = val::object();
  out.set("html", all.html);
  out.set("ends", val::global("Uint32Array").new_(emscripten::typed_memory_view(ends16.size(), ends16.data())));
  out.set("anchors", ranges);
  return out;
}

// {html, anchors, diagrams: [begin, end, source, ...]}.
val content_html(std::uint32_t text_length, bool diagram_hook) {
  const NodeHtml one = content_blocks_to_html(inputs().text_view(text_length), diagram_hook);
  const Utf16Index utf16(one.html);
  val out = val::object();
  val ranges = val::array();
  push_ranges(ranges, one.anchor_text, utf16, 0);
  val diagrams = val::array();
  for (const NodeHtml::Diagram& d : one.diagrams) {
    diagrams.call<void>("push", static_cast<double>(utf16.to_utf16(d.placeholder.begin)));
    diagrams.call<void>("push", static_cast<double>(utf16.to_utf16(d.placeholder.end)));
    diagrams.call<void>("push", d.source);
  }
  out.set("html", one.html);
  out.set("anchors", ranges);
  out.set("diagrams", diagrams);
  return out;
}

std::string csv_html(std::uint32_t text_length, const std::string& class_name) {
  return csv_table_html(inputs().text_view(text_length), class_name);
}

namespace {

// Appends `text` as UTF-16 code units (the text is valid UTF-8: cmark checked it).
void append_utf16(std::u16string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += static_cast<char16_t>(byte);
      ++i;
      continue;
    }
    const Decoded d = decode_utf8(text, i);
    i += d.length;
    if (d.code_point < 0x10000) {
      out += static_cast<char16_t>(d.code_point);
    } else {
      out += static_cast<char16_t>(0xD800 + ((d.code_point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((d.code_point - 0x10000) & 0x3FF));
    }
  }
}

}  // namespace

// [length, HTML length, image count, per image (alt begin, alt end, alt text
// length), then where the UTF-16 code units of the HTML and the alt texts
// lie]: code units rather than a string, which the binding would hand over one
// character at a time where the JavaScript engine has no text decoder.
std::uintptr_t document_html_of(std::uint32_t text_length, bool keep_raw_html) {
  static std::u16string units;
  const DocumentHtml doc = document_html(inputs().text_view(text_length), keep_raw_html);
  units.clear();
  units.reserve(doc.html.size());
  append_utf16(units, doc.html);
  auto& out = result();
  out.clear();
  out.insert(out.end(), {0, static_cast<std::int32_t>(units.size()), static_cast<std::int32_t>(doc.image_alts.size())});
  const Utf16Index utf16(doc.html);
  for (const DocumentHtml::ImageAlt& alt : doc.image_alts) {
    const std::size_t before = units.size();
    append_utf16(units, alt.text);
    out.insert(out.end(), {static_cast<std::int32_t>(utf16.to_utf16(alt.value.begin)),
                           static_cast<std::int32_t>(utf16.to_utf16(alt.value.end)),
                           static_cast<std::int32_t>(units.size() - before)});
  }
  out.push_back(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(units.data())));
  return finish_result();
}

}  // namespace quillora::engine::wasm
