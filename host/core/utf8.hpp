#pragma once
// UTF-8 checks and the browser's lossy decoding, shared by every place where
// outside bytes (file contents, command lines, dropped URIs) become text.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillora {

/// Decodes one UTF-8 code point at `i`; returns its length, or 0 when the
/// bytes there do not form a well-shaped sequence.
std::size_t decode_utf8_at(std::string_view s, std::size_t i, char32_t& cp);

/// True when `s` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool valid_utf8(std::string_view s);

/// Decodes bytes as a browser's TextDecoder does: every maximal invalid
/// subpart becomes one U+FFFD. A leading byte-order mark is kept.
std::string utf8_lossy(std::string_view bytes);

/// `text` without a leading UTF-8 byte-order mark.
std::string_view strip_utf8_bom(std::string_view text);

}  // namespace quillora
