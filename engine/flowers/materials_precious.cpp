// Materials with colours of their own, whatever the palette: gold leaf,
// mother-of-pearl inlay on lacquer, and inlaid celadon.

#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/material_kit.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

using namespace kit;

namespace {

const std::string kGold = "#d9a93b";
const std::string kGoldDark = "#8d6420";
const std::string kGoldLight = "#fff0b8";

// The light band sits at 0.46, just short of the middle, between two dark ends. On an axis shorter
// than 0.5 the part is plain kGoldDark, because axis_gradient then returns its last stop.
Paint gild_gradient(const FlowerPart& part) {
  return axis_gradient(part, {{0, kGoldDark}, {0.3, kGold}, {0.46, kGoldLight}, {0.6, kGold}, {1, kGoldDark}});
}

const std::string kPearlLine = "#101014";

/// The pearl's sheen along the axis, its colours turned by `hue_shift`
/// degrees (the pale middle stays).
Paint pearl_gradient(const FlowerPart& part, double hue_shift) {
  const auto turned = [&](const char* colour) { return adjusted(colour, 0, 1, hue_shift); };
  return axis_gradient(part, {{0, turned("#c7f0ec")},
                              {0.28, turned("#f3d9f7")},
                              {0.52, "#fbfaf0"},
                              {0.75, turned("#bfd6fb")},
                              {1, turned("#d4f4d1")}});
}

const std::string kInlayWhite = "#f1eee0";
const std::string kInlayDark = "#33362f";

}  // namespace

// The context is left unnamed because gold takes nothing from the palette or the generator; the
// result depends on the part alone.
void paint_gilt(const FlowerPart& part, PaintContext&, std::vector<SceneOp>& out) {
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), std::string("#f0c95c")));
    return;
  }
  if (is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), gild_gradient(part)));
    return;
  }
  const double size = part.size;
  out.push_back(SceneOp::fill(outline_subs(part), gild_gradient(part)));
  std::vector<SceneOp> tooled = op_room(vein_count(part) + 3);
  if (part.veins)
    for (const Polyline& vein : *part.veins)
      tooled.push_back(
          SceneOp::fill(single(closed_path(vein_lens(vein, js_max(0.3, 0.012 * size)), false)), kGoldDark, 0.85));
  add(tooled, SceneOp::fill(rib_ribbon(part, size, 0.016, 0.004), kGoldDark));
  // This dark film comes after the veins and rib so that it dims them too, and before the light
  // rim so that the rim keeps its brightness.
  if (part.shade < -0.2) tooled.push_back(SceneOp::fill(outline_subs(part), std::string("#3a2608"), 0.25));
  // The clip hides the outer half of this stroke: at size 50 it is 0.8 wide and 0.4 shows inside
  // the edge.
  tooled.push_back(SceneOp::stroke(outline_subs(part), kGoldLight, js_max(0.3, 0.016 * size), 0.7));
  add_clip_group(out, part, std::move(tooled));
  out.push_back(SceneOp::stroke(outline_subs(part), std::string("#4a3010"), js_max(0.25, 0.006 * size), 0.8));
}

void paint_najeon(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), std::string("#f4e9ff")));
    return;
  }
  Rng& rng = context.rng;
  // The hue is drawn before the line test, so a line part uses a random number as well, while a
  // tiny part uses none. Moving this draw would shift the later draws from the shared generator.
  const Paint pearl = pearl_gradient(part, rng.range(-60, 60));
  if (is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), pearl));
    return;
  }
  const double size = part.size;
  out.push_back(SceneOp::fill(outline_subs(part), pearl));
  std::vector<SceneOp> set = op_room(3);
  add(set, SceneOp::stroke(vein_subs(part, true), kPearlLine, js_max(0.4, 0.014 * size), 0.85));
  // The shell cracks as it is laid on the curved surface.
  const Point middle = centroid(part.outline);
  std::vector<Subpath> cracks;
  // There are no cracks at detail 0, three at 0.5 and six at 1. Each is a straight line from the
  // centroid to a random outline point.
  const double count = js_round(lerp(0, 6, context.detail));
  for (int i = 0; i < count; ++i) cracks.push_back(open_path({middle, outline_point(part, rng)}, false));
  add(set, SceneOp::stroke(std::move(cracks), kPearlLine, 0.35, 0.5));
  add(set, SceneOp::stroke(rib_subs(part), kPearlLine, js_max(0.4, 0.02 * size)));
  add_clip_group(out, part, std::move(set));
}

// Only the inlaid branch draws from the generator here, for its opacity; tiny and line parts
// return before it.
void paint_celadon(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), part.kind == "anther" ? kInlayDark : kInlayWhite));
    return;
  }
  if (is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), kInlayDark));
    return;
  }
  const double size = part.size;
  const double w = js_max(0.4, 0.016 * size);
  // Leaves are carved into the glaze; petals are inlaid in white slip.
  if (leafy(part)) out.push_back(SceneOp::fill(outline_subs(part), mixed(context.surface, kInlayDark, 0.14)));
  else out.push_back(SceneOp::fill(outline_subs(part), kInlayWhite, context.rng.range(0.9, 1)));
  std::vector<SceneOp> carved = op_room(3);
  // The broad faint band goes in first so that veins and rib stay sharp above it. It is centred on
  // the outline and the clip keeps its inner half: at size 50 it is 4 wide and 2 remains, a soft
  // shade along the edge.
  carved.push_back(
      SceneOp::stroke(outline_subs(part), mixed(context.surface, "#1d3a33", 0.42), js_max(0.8, 0.08 * size), 0.34));
  add(carved, SceneOp::stroke(vein_subs(part, true, 7), kInlayDark, 0.7 * w, 0.9));
  add(carved, SceneOp::stroke(rib_subs(part), kInlayDark, w));
  add_clip_group(out, part, std::move(carved));
  out.push_back(SceneOp::stroke(outline_subs(part), kInlayDark, w));
}

}  // namespace quillora::flora
