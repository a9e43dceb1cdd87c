#include "core/utf16_index.hpp"

#include "core/utf8.hpp"

namespace quillora::engine {
namespace {

// Length in bytes and in UTF-16 units of the sequence at `i`. Malformed
// input advances one byte, counted as one unit.
struct Step {
  std::size_t bytes;
  std::size_t units;
};

Step step_at(std::string_view s, std::size_t i) {
  const Decoded d = decode_utf8(s, i);
  return {d.length, d.code_point > 0xFFFF ? 2u : 1u};
}

}  // namespace

Utf16Index::Utf16Index(std::string_view text) : text_(text) {
  for (char c : text) ascii_ = ascii_ && static_cast<unsigned char>(c) < 0x80;
  if (ascii_) {
    length_ = text.size();
    return;
  }
  std::size_t units = 0;
  std::size_t next_mark = 0;
  for (std::size_t i = 0; i < text.size();) {
    while (next_mark <= i) {
      checkpoints_.push_back(static_cast<std::uint32_t>(units));
      starts_.push_back(static_cast<std::uint32_t>(i));
      next_mark += kStride;
    }
    Step s = step_at(text, i);
    i += s.bytes;
    units += s.units;
  }
  length_ = units;
}

std::size_t Utf16Index::to_utf16(std::size_t byte_offset) const {
  if (byte_offset >= text_.size()) return length_;
  if (ascii_) return byte_offset;
  std::size_t slot = byte_offset / kStride;
  if (slot >= starts_.size()) slot = starts_.size() - 1;
  while (slot > 0 && starts_[slot] > byte_offset) --slot;
  std::size_t i = starts_[slot];
  std::size_t units = checkpoints_[slot];
  while (i < byte_offset) {
    Step s = step_at(text_, i);
    if (i + s.bytes > byte_offset) break;  // inside a sequence: its start
    i += s.bytes;
    units += s.units;
  }
  return units;
}

}  // namespace quillora::engine
