#pragma once
// A caller's scene, written by JavaScript as JSON (points as [x, y]), read
// back into the engine's scene so it can be written as SVG or drawn.

#include <string_view>

#include "flowers/result.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::wasm {

Result<FloraScene> scene_from_json(std::string_view text);

/// A list of scene ops (as a caller's material paints them), or a failure
/// when the text is not a JSON array.
Result<std::vector<SceneOp>> ops_from_json(std::string_view text);

}  // namespace quillora::flora::wasm
