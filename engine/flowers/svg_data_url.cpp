#include "flowers/svg_data_url.hpp"

namespace quillora::flora {

std::string svg_data_url(std::string_view svg) {
  static constexpr std::string_view kEscaped = "%#<>&\\^`{}|";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "data:image/svg+xml,";
  out.reserve(out.size() + svg.size() + svg.size() / 8);
  for (const char raw : svg) {
    const char c = raw == '"' ? '\'' : raw;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || kEscaped.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace quillora::flora
