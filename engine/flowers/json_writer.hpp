#pragma once
// JSON text of a JsonValue as JavaScript's JSON.stringify writes it: no
// spaces, members in their order, numbers in JavaScript's shortest form
// (non-finite ones as null), lone surrogates escaped.

#include <string>

#include "flowers/json_reader.hpp"

namespace quillora::flora {

std::string json_text(const JsonValue& value);

/// A JSON string literal of UTF-8 text.
std::string json_quote(std::string_view text);

}  // namespace quillora::flora
