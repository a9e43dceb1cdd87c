/*
 * Flattens a flower part into a list of doubles and writes a paint context as JSON text. The list
 * has no names or offsets: a reader walks it from the front, using flags and counts to know what
 * follows, so the order of the pushes is the format. Colours and palettes go through the quoting
 * and palette writers shared with the species tables.
 */
#include "wasm/flora_part_data.hpp"

#include <cmath>

#include "flowers/js_number.hpp"
#include "wasm/flora_species.hpp"

namespace quillora::flora::wasm {
namespace {

/// A number as JSON.stringify writes it (null when not finite).
void number(std::string& out, double x) {
  if (std::isfinite(x)) append_js_number_text(out, x);
  else out += "null";
}

void line(std::vector<double>& out, const Polyline& points) {
  out.push_back(static_cast<double>(points.size()));
  for (const Point& p : points) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
}

void lines(std::vector<double>& out, const std::optional<std::vector<Polyline>>& list) {
  // No count can be −1, so an absent list stays distinct from an empty one, which writes 0.
  if (!list) return out.push_back(-1);
  out.push_back(static_cast<double>(list->size()));
  for (const Polyline& l : *list) line(out, l);
}

void ramp(std::string& out, const TonalRamp& r) {
  out += '[';
  for (std::size_t k = 0; k < r.steps().size(); ++k) out += (k ? "," : "") + json_quoted(r.steps()[k]);
  out += ']';
}

}  // namespace

// A part with a three-point outline and no eye, widths, rib, veins or cluster gives 20 numbers: 8
// fixed, 2 zero flags, 7 for the outline (3, then three pairs) and three −1.
std::vector<double> part_numbers(const FlowerPart& part) {
  std::vector<double> out{part.size,         static_cast<double>(part.variant), part.shade, part.open ? 1.0 : 0.0,
                          part.axis[0].x,    part.axis[0].y,                    part.axis[1].x, part.axis[1].y};
  out.push_back(part.eye ? 1 : 0);
  if (part.eye) out.insert(out.end(), {part.eye->x, part.eye->y});
  out.push_back(part.widths ? 1 : 0);
  if (part.widths) out.insert(out.end(), {(*part.widths)[0], (*part.widths)[1]});
  line(out, part.outline);
  if (part.rib) line(out, *part.rib);
  else out.push_back(-1);
  lines(out, part.veins);
  lines(out, part.cluster);
  return out;
}

std::string paint_context_json(const PaintContext& context) {
  std::string out = "{\"detail\":";
  number(out, context.detail);
  out += ",\"surface\":" + json_quoted(context.surface) + ",\"inks\":{";
  // Without inks the object stays empty, giving "inks":{}. With them, `blooms` always comes first,
  // so each later key can start with a comma.
  if (const PaletteInks* inks = context.inks) {
    out += "\"blooms\":[";
    for (std::size_t k = 0; k < inks->raw().blooms.size(); ++k) {
      if (k) out += ',';
      ramp(out, inks->bloom(static_cast<int>(k)));
    }
    out += "]";
    const std::pair<const char*, const TonalRamp*> named[] = {
        {"heart", &inks->heart()}, {"leaf", &inks->leaf()}, {"stem", &inks->stem()}, {"gold", &inks->gold()}};
    for (const auto& [name, r] : named) {
      out += ",\"" + std::string(name) + "\":";
      ramp(out, *r);
    }
    out += ",\"raw\":" + palette_json(inks->raw());
  }
  return out + "}}";
}

}  // namespace quillora::flora::wasm
