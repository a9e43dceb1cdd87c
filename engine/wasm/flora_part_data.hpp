#pragma once
// A flower part and a paint context in the form a caller's own material
// paint receives them in JavaScript: the part's numbers as one flat list
// (cheap to copy out; written as text they cost more than the painting),
// the context as JSON text once per drawing (a ramp as its 41 colours).

#include <string>
#include <vector>

#include "flowers/paint_helpers.hpp"
#include "flowers/part.hpp"

namespace quillora::flora::wasm {

/// The part's numbers, every entry a double (ui/flowers/lent.ts reads them):
///   size variant shade open axis(x y x y) hasEye [x y] hasWidths [w0 w1]
///   line:  pointCount x y…
///   outline line, then rib, veins and cluster, each −1 when absent, else
///   rib: its line; veins and cluster: count line…
std::vector<double> part_numbers(const FlowerPart& part);

/// {detail, surface, inks: {blooms: [ramp…], heart, leaf, stem, gold, raw}}:
/// everything of the context but its generator, which is the same for all
/// parts of a drawing.
std::string paint_context_json(const PaintContext& context);

}  // namespace quillora::flora::wasm
