/*
 * Makes JSON written by a page acceptable to a strict parser, by repairing its bytes and then its
 * surrogate escapes before parsing. The repair is a single pass over the text that copies escapes
 * whole and swaps only unpaired halves.
 */
#include "core/json_text.hpp"

#include "core/utf8.hpp"

namespace quillora {
namespace {

// The UTF-16 code unit of the "\uXXXX" escape at `at`, or -1.
long escaped_unit(std::string_view json, std::size_t at) {
  // The length test comes first, so `at` may lie past the end, as it can when the caller looks for
  // a second half.
  if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u') return -1;
  long unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = json[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool is_high(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string replace_lone_surrogate_escapes(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  std::size_t i = 0;
  while (i < json.size()) {
    if (json[i] != '\\' || i + 1 == json.size()) {
      out.push_back(json[i++]);
      continue;
    }
    const long unit = escaped_unit(json, i);
    if (unit < 0) {
      // Taking both characters keeps an escaped backslash followed by the plain text "ud800" from
      // being read as a surrogate escape.
      out.append(json.substr(i, 2));  // another escape, "\\" included
      i += 2;
    } else if (is_high(unit) && is_low(escaped_unit(json, i + 6))) {
      out.append(json.substr(i, 12));
      i += 12;
    } else if (is_high(unit) || is_low(unit)) {
      out.append("\\ufffd");
      // Only the lone half is skipped, so a full pair right after it is still recognised.
      i += 6;
    } else {
      out.append(json.substr(i, 6));
      i += 6;
    }
  }
  return out;
}

nlohmann::json parse_page_json(std::string_view json) {
  // With `false` as the last argument the parser returns a discarded value instead of throwing.
  return nlohmann::json::parse(replace_lone_surrogate_escapes(utf8_lossy(json)), nullptr, false);
}

}  // namespace quillora
