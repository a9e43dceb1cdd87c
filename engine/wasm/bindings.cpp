// The engine's entry points for JavaScript.

#include <emscripten/bind.h>

#include <string>

#include "core/utf16_index.hpp"

namespace {

// UTF-16 offsets of the given UTF-8 byte offsets of `text`.
emscripten::val utf16Offsets(const std::string& text, const emscripten::val& byteOffsets) {
  quillora::engine::Utf16Index index(text);
  auto out = emscripten::val::array();
  const auto n = byteOffsets["length"].as<unsigned>();
  for (unsigned i = 0; i < n; ++i) {
    out.call<void>("push", static_cast<double>(index.to_utf16(byteOffsets[i].as<unsigned>())));
  }
  return out;
}

std::size_t utf16Length(const std::string& text) { return quillora::engine::Utf16Index(text).utf16_length(); }

}  // namespace

EMSCRIPTEN_BINDINGS(quillora_engine) {
  emscripten::function("utf16Offsets", &utf16Offsets);
  emscripten::function("utf16Length", &utf16Length);
}
