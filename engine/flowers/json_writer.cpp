/*
 * Serialises a JsonValue tree into one growing string. json_text starts write, which calls itself
 * for items and members and appends to the same buffer, so the recursion is as deep as the tree.
 * Strings and keys both pass through json_quote, which works on UTF-16 units because surrogates
 * can only be told apart there.
 */
#include "flowers/json_writer.hpp"

#include <cmath>

#include "flowers/js_number.hpp"
#include "flowers/text_units.hpp"

namespace quillora::flora {

namespace {

void hex4(std::string& out, unsigned unit) {
  static const char digits[] = "0123456789abcdef";
  out += "\\u";
  // Takes four bits at a time from the top, so 0xD83D gives d, 8, 3, d, and small units keep their
  // leading zeros.
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xf];
}

void write(std::string& out, const JsonValue& v) {
  switch (v.type) {
    case JsonValue::Type::Null: out += "null"; break;
    case JsonValue::Type::Bool: out += v.boolean ? "true" : "false"; break;
    case JsonValue::Type::Number: out += std::isfinite(v.number) ? js_number_text(v.number) : "null"; break;
    case JsonValue::Type::String: out += json_quote(v.string); break;
    case JsonValue::Type::Array:
      out += '[';
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ',';
        write(out, v.items[i]);
      }
      out += ']';
      break;
    case JsonValue::Type::Object:
      out += '{';
      for (std::size_t i = 0; i < v.members.size(); ++i) {
        if (i) out += ',';
        out += json_quote(v.members[i].key);
        out += ':';
        write(out, v.members[i]);
      }
      out += '}';
      break;
  }
}

}  // namespace

std::string json_quote(std::string_view text) {
  const std::u16string units = utf16_units(text);
  std::string out = "\"";
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    // A high surrogate followed by a low one is a real character and stays as UTF-8; the extra
    // step of i keeps its second half from being escaped as a lone one.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out += utf8_of_units(units.substr(i, 2));
      ++i;
    } else if (high || low) {
      hex4(out, u);
    } else if (u == '"') {
      out += "\\\"";
    } else if (u == '\\') {
      out += "\\\\";
    } else if (u == '\b') {
      out += "\\b";
    } else if (u == '\f') {
      out += "\\f";
    } else if (u == '\n') {
      out += "\\n";
    } else if (u == '\r') {
      out += "\\r";
    } else if (u == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      hex4(out, u);
    } else {
      out += utf8_of_units(std::u16string_view(&units[i], 1));
    }
  }
  return out + "\"";
}

std::string json_text(const JsonValue& value) {
  std::string out;
  write(out, value);
  return out;
}

}  // namespace quillora::flora
