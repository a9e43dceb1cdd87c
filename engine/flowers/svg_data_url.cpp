#include "flowers/svg_data_url.hpp"

#include <array>

namespace quillora::flora {

namespace {

/// The bytes written as %XX.
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> escaped{};
  for (int c = 0; c < 256; ++c) escaped[c] = c < 0x20 || c > 0x7e;
  for (const char c : std::string_view("%#<>&\\^`{}|")) escaped[static_cast<unsigned char>(c)] = true;
  return escaped;
}();

}  // namespace

void append_svg_url_encoded(std::string& url, std::string_view svg) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Encoded a piece at a time on the stack, then appended: no byte of the
  // URL is written twice.
  constexpr std::size_t kPiece = 1024;
  char encoded[3 * kPiece];
  for (std::size_t at = 0; at < svg.size(); at += kPiece) {
    const std::string_view piece = svg.substr(at, kPiece);
    char* out = encoded;
    for (const char c : piece) {
      const auto byte = static_cast<unsigned char>(c);
      if (kEscaped[byte]) {
        *out++ = '%';
        *out++ = kHex[byte >> 4];
        *out++ = kHex[byte & 15];
      } else {
        *out++ = c == '"' ? '\'' : c;
      }
    }
    url.append(encoded, static_cast<std::size_t>(out - encoded));
  }
}

std::string svg_data_url(std::string_view svg) {
  std::string url(kSvgDataUrlHead);
  url.reserve(url.size() + svg.size() + svg.size() / 12);  // see svg_output.cpp
  append_svg_url_encoded(url, svg);
  return url;
}

}  // namespace quillora::flora
