#pragma once
// The engine's tables (palettes, surfaces, species, sprays…) as JSON texts,
// compiled in from engine/flowers/data at build time; the interface's
// TypeScript reads the same files.

#include <string_view>

namespace quillora::flora {

/// The text of data file `name` ("palettes.json"), or empty when there is none.
std::string_view data_table(std::string_view name);

}  // namespace quillora::flora
