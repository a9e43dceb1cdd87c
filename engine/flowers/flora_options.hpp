#pragma once
// Reading the options of a drawing: the style merge and the typed values of
// the keys that are more than one number (keep-out rectangles, regions,
// planted gardens). Values that cannot be used are left out here, so growth
// and painting only ever see finite numbers.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "flowers/garden.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/outcome.hpp"
#include "flowers/regions.hpp"

namespace quillora::flora {

/// The options object laid over its style's record (members in the order
/// `{...style, ...options}` gives), or the unknown-style failure.
Outcome<JsonValue> merge_options(std::string_view options_json);

/// The member, or null when it is absent or JSON null (a null takes the default).
const JsonValue* option_value(const JsonValue& options, std::string_view key);
/// A finite number member, else nothing.
std::optional<double> option_number(const JsonValue& options, std::string_view key);

/// A point written [x, y] or {x, y}, when both are finite numbers.
std::optional<Point> point_of(const JsonValue& value);

/// The rectangles {x, y, width, height} whose four numbers are all finite.
std::vector<Rect> exclude_rects(const JsonValue* list);

/// A region record: {kind: "rect", x, y, width, height}, {kind: "ellipse",
/// cx, cy, rx, ry?}, {kind: "polygon", points}, {kind: "subtract", region,
/// holes}, {kind: "mask", bounds, mask} with `mask` an index into `masks`
/// (without `masks` a mask fails: its test cannot be written as data).
Outcome<Region> region_from_json(const JsonValue& value,
                                 const std::vector<std::function<bool(double, double)>>* masks = nullptr);

/// Planted stems ({line, widths}) and blooms ({at, radius, facing, flower?,
/// variant?}); an item holding a missing or non-finite number is left out,
/// `flower` is wrapped into 0..species−1 and `variant` into 0..variants−1.
PlantedGarden planted_from_json(const JsonValue& value, int species, int variants);

}  // namespace quillora::flora
