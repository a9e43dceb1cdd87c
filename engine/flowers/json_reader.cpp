/*
 * Turns JSON text into a JsonValue tree by recursive descent. parse_json starts one Reader at
 * depth 0; value looks at the next character and hands over to object, array, string or number,
 * and the first two call value again one level deeper. All of them share the cursor i_, which only
 * moves forward. The first false travels straight up, so a half-filled value never leaves
 * parse_json.
 */
#include "flowers/json_reader.hpp"

#include <cstdlib>

#include "flowers/text_units.hpp"

namespace quillora::flora {

// Scans in written order, so of two members with the same key the first is returned. The pointer
// leads into members and holds only until that vector changes.
const JsonValue* JsonValue::find(std::string_view key) const {
  for (const JsonValue& m : members)
    if (m.key == key) return &m;
  return nullptr;
}

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  bool value(JsonValue& out, int depth) {
    // The root has depth 0, so a value at depth 200 is still read, while one at 201 sets the flag
    // that parse_json reports as TooDeep.
    if (depth > kJsonMaxDepth) return too_deep_ = true, false;
    space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') return out.type = JsonValue::Type::String, string(out.string);
    if (literal("true")) return out.type = JsonValue::Type::Bool, out.boolean = true, true;
    // out arrives freshly made, so boolean is already false here, and null below needs no
    // assignment at all.
    if (literal("false")) return out.type = JsonValue::Type::Bool, true;
    if (literal("null")) return true;
    return number(out);
  }

  /// True once a value nested deeper than allowed stopped the reading.
  bool too_deep() const { return too_deep_; }

  bool at_end() {
    space();
    return i_ == s_.size();
  }

 private:
  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }
  bool expect(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }

  bool object(JsonValue& out, int depth) {
    out.type = JsonValue::Type::Object;
    ++i_;
    if (expect('}')) return true;
    do {
      space();
      std::string key;
      // string steps over its first character unchecked, so the quote must be confirmed first. A
      // trailing comma fails here, since a key has to follow it.
      if (i_ >= s_.size() || s_[i_] != '"' || !string(key) || !expect(':')) return false;
      JsonValue v;
      if (!value(v, depth + 1)) return false;
      v.key = std::move(key);
      out.members.push_back(std::move(v));
    } while (expect(','));
    return expect('}');
  }

  bool array(JsonValue& out, int depth) {
    out.type = JsonValue::Type::Array;
    ++i_;
    if (expect(']')) return true;
    do {
      JsonValue v;
      if (!value(v, depth + 1)) return false;
      out.items.push_back(std::move(v));
    } while (expect(','));
    return expect(']');
  }

  bool hex4(std::uint32_t& v) {
    if (i_ + 4 > s_.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[i_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool string(std::string& out) {
    ++i_;  // the opening quote
    std::u16string units;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        out = utf8_of_units(units);
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        // Plain text is copied in runs. The bytes that end a run are all ASCII and never occur
        // inside a multi-byte UTF-8 character, so no character is cut.
        std::size_t j = i_;
        while (j < s_.size() && s_[j] != '"' && s_[j] != '\\' && static_cast<unsigned char>(s_[j]) >= 0x20) ++j;
        units += utf16_units(s_.substr(i_, j - i_));
        i_ = j;
        continue;
      }
      if (++i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"': units += u'"'; break;
        case '\\': units += u'\\'; break;
        case '/': units += u'/'; break;
        case 'b': units += u'\b'; break;
        case 'f': units += u'\f'; break;
        case 'n': units += u'\n'; break;
        case 'r': units += u'\r'; break;
        case 't': units += u'\t'; break;
        case 'u': {
          std::uint32_t v = 0;
          if (!hex4(v)) return false;
          units += static_cast<char16_t>(v);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool number(JsonValue& out) {
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    const auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    // A leading zero stands alone: 012 reads as 0, and the leftover 12 then makes the caller fail.
    if (i_ < s_.size() && s_[i_] == '0') ++i_;
    else if (!digits()) return false;
    if (i_ < s_.size() && s_[i_] == '.' && (++i_, !digits())) return false;
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    out.type = JsonValue::Type::Number;
    // strtod needs a terminated string, which a view into the text is not, hence the copy. 1e999
    // becomes infinity, not an error.
    out.number = std::strtod(std::string(s_.substr(start, i_ - start)).c_str(), nullptr);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  bool too_deep_ = false;
};

}  // namespace

std::optional<JsonValue> parse_json(std::string_view text, JsonFailure* failure) {
  Reader reader(text);
  JsonValue v;
  if (reader.value(v, 0) && reader.at_end()) return v;
  if (failure) *failure = reader.too_deep() ? JsonFailure::TooDeep : JsonFailure::Syntax;
  return std::nullopt;
}

}  // namespace quillora::flora
