#pragma once
// A small strict JSON reader for the engine's own tables and the command
// line's inputs. Objects keep their keys in written order (no hash map order
// can reach a drawing); strings are UTF-8, a lone "\udXXX" surrogate kept as
// its three bytes (see text_units.hpp).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::flora {

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> items;
  /// An object's members in written order, each with its `key`.
  std::vector<JsonValue> members;
  std::string key;

  bool is_number() const { return type == Type::Number; }
  bool is_string() const { return type == Type::String; }
  bool is_array() const { return type == Type::Array; }
  bool is_object() const { return type == Type::Object; }
  /// The member named `key`, or null when absent (or not an object).
  const JsonValue* find(std::string_view key) const;
};

/// Arrays and objects may nest this deep, no deeper.
inline constexpr int kJsonMaxDepth = 200;

/// Why a text was not read: not JSON, or JSON nested deeper than `kJsonMaxDepth`.
enum class JsonFailure { Syntax, TooDeep };

/// The value, or nothing when the text is not exactly one JSON value; then
/// `failure`, when given, says why.
std::optional<JsonValue> parse_json(std::string_view text, JsonFailure* failure = nullptr);

}  // namespace quillora::flora
