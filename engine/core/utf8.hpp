#pragma once
// Reading UTF-8 one code point at a time, strictly: overlong forms,
// surrogates and code points past U+10FFFF are malformed.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillora::engine {

/// The code point that starts at byte `i` and its length in bytes. Malformed
/// input gives U+FFFD and a length of one byte.
struct Decoded {
  std::uint32_t code_point;
  std::size_t length;
};
Decoded decode_utf8(std::string_view text, std::size_t i);

}  // namespace quillora::engine
