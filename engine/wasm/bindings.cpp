// The engine's entry points for JavaScript.

#include <emscripten/bind.h>

#include "wasm/calls.hpp"

namespace quillora::engine::wasm {
namespace {

// Grows the buffer but never shrinks it. Growing can move the storage, so an address from an
// earlier call may be stale after a larger request.
std::uintptr_t reserve_text(std::uint32_t bytes) {
  if (inputs().text.size() < bytes) inputs().text.resize(bytes);
  return reinterpret_cast<std::uintptr_t>(inputs().text.data());
}

// `count` is in int32 elements, not bytes: 10 asks for 40 bytes.
std::uintptr_t reserve_ints(std::uint32_t count) {
  if (inputs().ints.size() < count) inputs().ints.resize(count);
  return reinterpret_cast<std::uintptr_t>(inputs().ints.data());
}

}  // namespace

Inputs& inputs() {
  static Inputs in;
  return in;
}

std::vector<std::int32_t>& result() {
  static std::vector<std::int32_t> out;
  return out;
}

// Slot 0 must already exist, since it is overwritten here with the total length, itself included:
// three values after it give 4. The address holds until the shared vector is next resized or
// refilled.
std::uintptr_t finish_result() {
  result()[0] = static_cast<std::int32_t>(result().size());
  return reinterpret_cast<std::uintptr_t>(result().data());
}

}  // namespace quillora::engine::wasm

EMSCRIPTEN_BINDINGS(quillora_engine) {
  using namespace quillora::engine::wasm;
  emscripten::function("reserveText", &reserve_text);
  emscripten::function("reserveInts", &reserve_ints);
  emscripten::function("parseTree", &parse_tree);
  emscripten::function("writeTree", &write_tree);
  emscripten::function("segmentRepeats", &segment_repeats_of);
  emscripten::function("parseCsv", &parse_csv_rows);
  emscripten::function("topicsHtml", &topics_html);
  emscripten::function("contentHtml", &content_html);
  emscripten::function("csvHtml", &csv_html);
  emscripten::function("documentHtml", &document_html_of);
}
