#pragma once
// Results carried as values: a host operation either gives its value or a
// failure text that reaches the page unchanged as the rejection reason.

#include <string>
#include <utility>
#include <variant>

namespace quillora {

struct Failure {
  std::string message;
};

template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Failure failure) : v_(std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const std::string& error() const { return std::get<1>(v_).message; }

 private:
  std::variant<T, Failure> v_;
};

struct Unit {};
using Status = Result<Unit>;

inline Status success() { return Status(Unit{}); }
inline Failure fail(std::string message) { return Failure{std::move(message)}; }

}  // namespace quillora
