// Line work in the palette's darkest tone: pen and ink (outline, veins and
// rib over a knocked-out shape) and copper engraving (parallel hatching with
// a lit patch towards the base).

#include "flowers/fm.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/material_kit.hpp"

namespace quillora::flora {

using namespace kit;

std::vector<Subpath> hatch_lines(const FlowerPart& part, double spacing) {
  const double theta = axis_angle(part) + 0.5;
  const double half = 1.3 * part.size;
  const Point centre = centroid(part.outline);
  const double c = fm::cos(theta);
  const double s = fm::sin(theta);
  std::vector<Subpath> out;
  if (!(spacing > 0)) return out;
  for (double o = -half; o < half; o += spacing) {
    const Point mid{centre.x + o * -s, centre.y + o * c};
    out.push_back(open_path({{mid.x - half * c, mid.y - half * s}, {mid.x + half * c, mid.y + half * s}}, false));
  }
  return out;
}

void paint_ink(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const std::string pen = ink(part, context, 0.06);
  if (is_tiny(part) || is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), pen));
    return;
  }
  const double w = js_max(0.35, 0.012 * part.size);
  // The paper colour hides whatever lies behind the shape.
  out.push_back(SceneOp::fill(outline_subs(part), context.surface));
  std::vector<SceneOp> lines = op_room(vein_count(part) + 1);
  if (part.veins)
    for (const Polyline& vein : *part.veins)
      lines.push_back(SceneOp::fill(single(closed_path(vein_lens(vein, 0.55 * w), false)), pen));
  add(lines, SceneOp::fill(rib_ribbon(part, w, 0.9, 0.2), pen));
  add_clip_group(out, part, std::move(lines));
  out.push_back(SceneOp::stroke(outline_subs(part), pen, w));
}

void paint_engraving(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const std::string burin = ink(part, context, 0.04);
  if (is_tiny(part) || is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), burin));
    return;
  }
  const double size = part.size;
  const double w = js_max(0.3, 0.007 * size);
  out.push_back(SceneOp::fill(outline_subs(part), context.surface));
  std::vector<SceneOp> cut = op_room(vein_count(part) + 2);
  add(cut, butt(SceneOp::stroke(hatch_lines(part, js_max(2.2, 0.075 * size)), burin, w)));
  // Seen from behind (negative shade) the shape stays fully hatched.
  cut.push_back(SceneOp::fill(drawn_towards(part, part.axis[0], 0.56), context.surface, part.shade < 0 ? 0 : 0.86));
  if (part.veins)
    for (const Polyline& vein : *part.veins)
      cut.push_back(SceneOp::fill(single(closed_path(vein_lens(vein, 0.8 * w), false)), burin));
  add_clip_group(out, part, std::move(cut));
  out.push_back(SceneOp::stroke(outline_subs(part), burin, js_max(0.4, 0.012 * size)));
}

}  // namespace quillora::flora
