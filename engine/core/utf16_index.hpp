#pragma once
// Maps byte offsets of UTF-8 text to the UTF-16 offsets that JavaScript
// strings use, so that the engine can hand back positions instead of copies.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillora::engine {

class Utf16Index {
 public:
  explicit Utf16Index(std::string_view text);

  /// The UTF-16 offset of the code point that starts at (or contains)
  /// `byte_offset`; the text's UTF-16 length at or past the end. An invalid
  /// byte counts as one unit, as its replacement character would.
  std::size_t to_utf16(std::size_t byte_offset) const;

  std::size_t utf16_length() const { return length_; }

 private:
  static constexpr std::size_t kStride = 64;
  std::string_view text_;
  std::vector<std::uint32_t> checkpoints_;  // UTF-16 offset at byte i * kStride (a sequence start at or before)
  std::vector<std::uint32_t> starts_;       // the byte where each checkpoint's sequence starts
  std::size_t length_ = 0;
  bool ascii_ = true;  // every byte below 0x80: offsets are the same in both
};

}  // namespace quillora::engine
