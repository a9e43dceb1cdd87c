#pragma once
// A caller's scene, written by JavaScript as JSON (points as [x, y]), read
// back into the engine's scene so it can be written as SVG or drawn.

#include <string_view>

#include "flowers/result.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::wasm {

Result<FloraScene> scene_from_json(std::string_view text);

}  // namespace quillora::flora::wasm
