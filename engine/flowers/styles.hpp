#pragma once
// The named flower styles (data/styles.json): ready combinations of
// material, palette, surface, species and sprays that a drawing's own
// options are laid over. `style_names` is declared with `flora`.

#include <string_view>

#include "flowers/json_reader.hpp"

namespace quillora::flora {

/// The style's record ({material, palette, surface, flowers, sprays, density?,
/// sway?}), or null for an id outside the table.
const JsonValue* style_record(std::string_view id);

}  // namespace quillora::flora
