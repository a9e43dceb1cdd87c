/*
 * Decodes one UTF-8 sequence strictly, so a caller that steps by the returned length passes
 * malformed input one byte at a time; `i` must lie inside the text.
 */
#include "core/utf8.hpp"

namespace quillora::engine {

Decoded decode_utf8(std::string_view s, std::size_t i) {
  constexpr Decoded kMalformed{0xFFFD, 1};
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  const std::size_t len = (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return kMalformed;
  // Bytes C3 A9: C3 & 1F gives 3, then (3 << 6) | 29 gives U+00E9.
  std::uint32_t c = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b >> 6) != 2) return kMalformed;
    c = (c << 6) | (b & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 that two bytes need.
  if (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kMalformed;
  return {c, len};
}

}  // namespace quillora::engine
