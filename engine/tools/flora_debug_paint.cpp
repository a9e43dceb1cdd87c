#include "tools/flora_debug_paint.hpp"

#include <string>

#include "flowers/paint_helpers.hpp"

namespace quillora::flora::cli {

namespace {

const std::string kOutline = "#2b2b2b";
const std::string kVein = "#1a1a1a";

}  // namespace

void DebugPaint::part(const FlowerPart& part, std::vector<SceneOp>& ops) const {
  const PaintContext context{Rng(0.0), &inks_, 1, ""};
  const std::string& colour = ink_of(part, context)(base_tone(part));
  // Open shapes, stems and tendrils are tapered ribbons already: filled, never outlined.
  ops.push_back(SceneOp::fill(part_subpaths(part), colour));
  if (is_line(part)) return;
  ops.push_back(SceneOp::stroke(part_subpaths(part), kOutline, 0.3));
  if (part.veins && !part.veins->empty()) {
    std::vector<Subpath> veins;
    for (const Polyline& v : *part.veins) veins.push_back(open_path(v, false));
    // Veins may run past a curled or foreshortened outline: kept inside it.
    SceneOp inside = SceneOp::group({SceneOp::stroke(std::move(veins), kVein, 0.3, 0.35)});
    inside.clip = part_subpaths(part);
    ops.push_back(std::move(inside));
  }
}

}  // namespace quillora::flora::cli
