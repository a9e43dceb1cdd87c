#pragma once
// A drawing's hooks made of the JavaScript functions the facade lends it:
// mask tests called per point and a material's paint called per part, whose
// returned ops are read back into the scene. The facade wraps each function
// so that it never throws: a failure comes back as its message.

#include <emscripten/val.h>

#include "flowers/flora.hpp"

namespace quillora::flora::wasm {

/// Hooks from {masks: [test…], paint?}; no hooks for undefined or null.
/// A test answers true, false or a failure text; a paint, called with the
/// part's kind, ink and numbers (`part_numbers`), its generator's seed and
/// the context, answers the part's ops as JSON text or {error}.
FloraHooks hooks_from(const emscripten::val& lent);

}  // namespace quillora::flora::wasm
