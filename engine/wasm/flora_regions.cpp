// Regions described by JavaScript as JSON, read by the engine's own reader
// of region records (the form `flora` takes them in).

#include "wasm/flora_regions.hpp"

#include "flowers/flora_options.hpp"
#include "flowers/json_reader.hpp"

namespace quillora::flora::wasm {

std::optional<Region> region_from_json(std::string_view text) {
  const std::optional<JsonValue> v = parse_json(text);
  if (!v) return std::nullopt;
  Outcome<Region> region = quillora::flora::region_from_json(*v);
  if (!region.ok()) return std::nullopt;
  return std::move(*region.value);
}

}  // namespace quillora::flora::wasm
