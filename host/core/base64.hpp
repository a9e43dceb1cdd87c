#pragma once
// Standard base64 (RFC 4648, with padding): how raw file bytes cross the
// JSON bridge.

#include <optional>
#include <string>
#include <string_view>

namespace quillora {

std::string base64_encode(std::string_view bytes);

/// Strict decoding: the standard alphabet, padded to a multiple of four, no
/// white space; nothing for any other text.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace quillora
