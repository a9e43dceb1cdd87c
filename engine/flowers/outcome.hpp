#pragma once
// A value or the failure that stops a drawing. Engine failures are results
// carrying a "flora: …" message, never exceptions (the WebAssembly build has
// none, and an exception leaving it reaches JavaScript as a bare number).

#include <optional>
#include <string>
#include <utility>

namespace quillora::flora {

template <class T>
struct Outcome {
  std::optional<T> value;
  /// Empty when `value` holds the result.
  std::string error;

  static Outcome success(T v) { return Outcome{std::move(v), {}}; }
  static Outcome failure(std::string message) { return Outcome{std::nullopt, std::move(message)}; }
  bool ok() const { return value.has_value(); }
};

}  // namespace quillora::flora
