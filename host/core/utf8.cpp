/*
 * Decodes and checks UTF-8 in two separate ways. valid_utf8 walks the text with decode_utf8_at,
 * which judges only the bit shape, and adds the limits on the value itself. utf8_lossy does its
 * own walk and enforces the same limits through the range allowed for the second byte, since it
 * must also know where a broken sequence ends.
 */
#include "core/utf8.hpp"

namespace quillora {

// `i` must be below s.size(), as the lead byte is read first. `cp` may hold a partial value when 0
// is returned.
std::size_t decode_utf8_at(std::string_view s, std::size_t i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 2) return 0;
    // For E2 82 AC, `cp` goes from 0x02 to 0x82 to 0x20AC, six bits per byte.
    cp = (cp << 6) | (c & 0x3F);
  }
  return len;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t n = decode_utf8_at(s, i, cp);
    if (n == 0) return false;
    // C0 80 has the shape of two bytes but decodes to 0, which fits in one.
    bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += n;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte,
    // which rules out overlongs, surrogates and values above U+10FFFF.
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only start overlongs, and F5 upwards would pass U+10FFFF, so they keep
    // length 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // The maximal subpart: the lead and every following byte that still
    // fits; a mismatching byte is not consumed and starts over.
    size_t taken = 1;
    while (taken < length && i + taken < n) {
      unsigned char c = static_cast<unsigned char>(bytes[i + taken]);
      if (c < low || c > high) break;
      // The narrowed range holds for the second byte only.
      low = 0x80;
      high = 0xBF;
      ++taken;
    }
    if (taken == length) {
      out.append(bytes.substr(i, length));
    } else {
      // E2 82 41 stops with two bytes taken: they become one U+FFFD, and 41 is then read afresh as
      // "A".
      out += kReplacement;
    }
    i += taken;
  }
  return out;
}


std::string_view strip_utf8_bom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace quillora
