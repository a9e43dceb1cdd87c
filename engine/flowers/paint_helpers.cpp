/*
 * Answers what a material asks about a flower part and builds the shapes it paints. A paint
 * operation sorts the part with is_tiny and is_line, takes its ink and base tone, and wraps points
 * into closed or open subpaths. Kinds and inks are matched as plain strings, and an unlisted name
 * falls through to a default. Smooth subpaths become cubic Bézier segments, with the overloads
 * ending in one loop. The one state kept between calls is the per-thread taper memo in vein_lens.
 */
#include "flowers/paint_helpers.hpp"

#include "flowers/fm.hpp"
#include "flowers/js_number.hpp"
#include "flowers/memo.hpp"

namespace quillora::flora {

std::vector<Subpath> single(Subpath subpath) {
  std::vector<Subpath> out;
  out.reserve(1);
  out.push_back(std::move(subpath));
  return out;
}

Subpath closed_path(Polyline points, bool smooth) { return {std::move(points), true, smooth}; }

Subpath open_path(Polyline points, bool smooth) { return {std::move(points), false, smooth}; }

std::vector<Subpath> part_subpaths(const FlowerPart& part) {
  std::vector<Subpath> out;
  if (part.cluster) {
    for (const Polyline& c : *part.cluster) out.push_back(closed_path(c, false));
  } else {
    out.push_back(closed_path(part.outline, false));
  }
  return out;
}

Subpath smooth_outline(const FlowerPart& part) { return closed_path(part.outline, true); }

bool is_tiny(const FlowerPart& part) { return part.kind == "floret" || part.kind == "anther"; }

bool is_line(const FlowerPart& part) { return part.open || part.kind == "stem" || part.kind == "tendril"; }

const TonalRamp& ink_of(const FlowerPart& part, const PaintContext& context) {
  // PaintContext starts with a null inks pointer and it is not checked here, so the caller must
  // set it first.
  const PaletteInks& inks = *context.inks;
  if (part.ink == "heart") return inks.heart();
  if (part.ink == "leaf") return inks.leaf();
  if (part.ink == "stem") return inks.stem();
  if (part.ink == "gold") return inks.gold();
  return inks.bloom(part.variant);
}

// A petal has no entry and takes 0.38; shade 1 lowers that to 0.24 and shade −1 raises it to 0.52.
double base_tone(const FlowerPart& part) {
  const std::string& k = part.kind;
  const double tone = k == "leaf"      ? 0.3
                      : k == "sepal"   ? 0.24
                      : k == "stem"    ? 0.16
                      : k == "tendril" ? 0.2
                      : k == "bud"     ? 0.32
                      : k == "disc"    ? 0.34
                                       : 0.38;
  return clamp(tone - 0.14 * part.shade, 0.02, 0.9);
}

Paint axis_gradient(const FlowerPart& part, const std::vector<std::pair<double, std::string>>& stops) {
  if (dist(part.axis[0], part.axis[1]) < 0.5) return stops.empty() ? std::string() : stops.back().second;
  Gradient g;
  g.type = Gradient::Type::Linear;
  g.from = part.axis[0];
  g.to = part.axis[1];
  for (const auto& [at, colour] : stops) g.stops.push_back({at, colour, std::nullopt});
  return g;
}

double stroke_width(double w, const PaintContext& context) {
  return js_max(0.3, w * lerp(0.7, 1, context.detail));
}

Polyline vein_lens(const Polyline& polyline, double w) {
  // Lenses of one length share their taper: remembered by fraction.
  thread_local NumberMemo<double, 1, 256> taper;
  return ribbon(polyline, [w](double t) {
    // The memo holds the taper alone and w multiplies outside it; a remembered value that included
    // w would be wrong for the next width. The taper is about 0.23 at the start, near 1 in the
    // middle and almost 0 at the end. The clamp keeps the sine from going negative, where a power
    // of 0.7 gives NaN.
    return w * taper.get({t}, [t] { return fm::pow(fm::sin(kPi * clamp(0.96 * t + 0.04, 0, 1)), 0.7); });
  });
}

CatmullRom catmull_rom_segments(const Subpath& subpath) { return catmull_rom_segments(subpath.pts, subpath.closed); }

CatmullRom catmull_rom_segments(const Polyline& p, bool closed) {
  CatmullRom out;
  if (!p.empty()) out.start = p[0];
  catmull_rom_segments(p, closed, out.segments);
  return out;
}

void catmull_rom_segments(const Polyline& p, bool closed, std::vector<CubicSegment>& out) {
  out.clear();
  const std::size_t n = p.size();
  if (n == 0) return;
  const std::size_t count = closed ? n : n - 1;
  out.reserve(count);
  const auto at = [&](long i) -> Point {
    const long size = static_cast<long>(n);
    // In C++ the remainder keeps the sign, so the size is added back: with four points, index −1
    // gives 3.
    if (closed) return p[static_cast<std::size_t>(((i % size) + size) % size)];
    return p[static_cast<std::size_t>(i < 0 ? 0 : (i >= size ? size - 1 : i))];
  };
  for (std::size_t k = 0; k < count; ++k) {
    const long i = static_cast<long>(k);
    const Point p0 = at(i - 1);
    const Point p1 = at(i);
    const Point p2 = at(i + 1);
    const Point p3 = at(i + 2);
    // Each handle is a sixth of the span between a point's two neighbours, a third of its
    // Catmull-Rom tangent. Evenly spaced points 0, 6, 12, 18 give handles at 8 and 10.
    out.push_back({{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6},
                   {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6},
                   p2});
  }
}

}  // namespace quillora::flora
