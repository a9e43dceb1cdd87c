/*
 * Checks a command's JSON arguments against its specs, in the order the specs are given, and words
 * the first failure. check_args looks up each key, lets an absent or null optional one pass, and
 * tests the other values with has_type; type_text supplies the expected type for the message.
 */
#include "core/args.hpp"

namespace quillora {
namespace {

const char* type_text(ArgType type) {
  switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Boolean: return "a boolean";
    case ArgType::Number: return "a number";
    case ArgType::Object: return "an object";
    case ArgType::Array: return "an array";
    case ArgType::Any: return "a value";
  }
  return "a value";
}

bool has_type(const nlohmann::json& v, ArgType type) {
  switch (type) {
    case ArgType::String: return v.is_string();
    case ArgType::Boolean: return v.is_boolean();
    case ArgType::Number: return v.is_number();
    case ArgType::Object: return v.is_object();
    case ArgType::Array: return v.is_array();
    case ArgType::Any: return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> check_args(std::string_view command, const nlohmann::json& args,
                                      std::initializer_list<ArgSpec> specs) {
  for (const auto& spec : specs) {
    const std::string prefix = "invalid args `" + std::string(spec.key) + "` for command `" + std::string(command) + "`: ";
    // Arguments that are not a JSON object count as having no keys, so required keys are reported
    // missing and optional ones pass.
    const bool present = args.is_object() && args.contains(spec.key);
    // Testing presence first keeps at() from throwing on an absent key. A required key holding
    // null goes on to the type check, which only ArgType::Any passes.
    if (!present || (!spec.required && args.at(spec.key).is_null())) {
      if (spec.required) return prefix + "missing required key " + spec.key;
      continue;
    }
    const nlohmann::json& v = args.at(spec.key);
    if (!has_type(v, spec.type)) {
      return prefix + "expected " + type_text(spec.type) + ", found " + std::string(v.type_name());
    }
  }
  return std::nullopt;
}

}  // namespace quillora
