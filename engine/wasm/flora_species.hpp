#pragma once
// Species and palettes as JSON text for JavaScript, in the form the engine's
// tables and `species_from_json` read.

#include <string>

#include "flowers/palettes.hpp"
#include "flowers/species.hpp"

namespace quillora::flora::wasm {

std::string species_json(const FlowerSpecies& species);
std::string palette_json(const FloraPalette& palette);
/// A JSON text quoted as a JSON string.
std::string json_quoted(const std::string& text);

}  // namespace quillora::flora::wasm
