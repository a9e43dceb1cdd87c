#pragma once
// Checks of a command's JSON arguments, with one failure text for every
// command: the first missing or mistyped key, named with the command.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

enum class ArgType { String, Boolean, Number, Object, Array, Any };

struct ArgSpec {
  const char* key;
  ArgType type;
  bool required = true;  // an optional key may also be absent or null
};

/// The failure text for the first argument that breaks its spec; nothing when all pass.
std::optional<std::string> check_args(std::string_view command, const nlohmann::json& args,
                                      std::initializer_list<ArgSpec> specs);

/// An optional argument's value, or `fallback` when it is absent or null.
template <class T>
T arg_or(const nlohmann::json& args, const char* key, T fallback) {
  if (!args.is_object()) return fallback;
  auto it = args.find(key);
  if (it == args.end() || it->is_null()) return fallback;
  return it->get<T>();
}

}  // namespace quillora
