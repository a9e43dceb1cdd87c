#pragma once
// The engine's calls from JavaScript. Text comes in as UTF-8 that the
// caller wrote into the input buffers; results go out as int32 arrays (first
// element: the array's length) whose positions are UTF-16 offsets, so the
// caller slices its own strings, or as small objects for node HTML.

#include <cstdint>
#include <string_view>
#include <vector>

#include <emscripten/val.h>

namespace quillora::engine::wasm {

/// The input buffers, grown on demand and kept between calls.
struct Inputs {
  std::vector<char> text;
  std::vector<std::int32_t> ints;
  std::string_view text_view(std::uint32_t length) const { return {text.data(), length}; }
};
Inputs& inputs();

/// The int32 result of the last call.
std::vector<std::int32_t>& result();
std::uintptr_t finish_result();

std::uintptr_t parse_tree(std::uint32_t text_length);
std::uintptr_t write_tree(std::uint32_t text_length, std::uint32_t node_count, int max_heading_level, int list_indent);
std::uintptr_t segment_repeats_of(std::uint32_t text_length, std::uint32_t node_count);
std::uintptr_t parse_csv_rows(std::uint32_t text_length);

emscripten::val topics_html(std::uint32_t text_length, std::uint32_t count, std::uint32_t shown_chars);
emscripten::val content_html(std::uint32_t text_length, bool diagram_hook);
std::string csv_html(std::uint32_t text_length, const std::string& class_name);
std::uintptr_t document_html_of(std::uint32_t text_length, bool keep_raw_html);

}  // namespace quillora::engine::wasm
