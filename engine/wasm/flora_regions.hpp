#pragma once
// The primitive regions JavaScript describes as JSON; combinations of them
// (subtract, keep-out, a mask with a JavaScript test) are made on that side.

#include <optional>
#include <string_view>

#include "flowers/regions.hpp"

namespace quillora::flora::wasm {

std::optional<Region> region_from_json(std::string_view text);

}  // namespace quillora::flora::wasm
