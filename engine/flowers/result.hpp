#pragma once
// Failures of the flower engine are values, never exceptions: a Result holds
// either the value or the exact "flora: …" message.

#include <optional>
#include <string>
#include <utility>

namespace quillora::flora {

template <class T>
struct Result {
  std::optional<T> value;
  std::string error;

  static Result ok(T v) { return Result{std::move(v), {}}; }
  static Result fail(std::string message) { return Result{std::nullopt, std::move(message)}; }
  bool has_value() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

}  // namespace quillora::flora
