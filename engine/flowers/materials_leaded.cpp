// Colour held by lines: stained glass in dark lead, cloisonné enamel in
// gold wire, and neon tubes glowing over a dark ground.

#include "flowers/counts.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/material_kit.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

using namespace kit;

namespace {

const std::string kLead = "#14151a";
const std::string kWire = "#e3bb5a";

}  // namespace

// Layers run from back to front: the glowing pane, then glints, veins and rib inside a clip to the
// outline, and last the outer lead. That stroke stays outside the clip so that its whole width
// shows, and it covers the ends of the inner leads.
void paint_stained_glass(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const auto in = [&](double t) { return ink(part, context, t); };
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), in(0.7)));
    return;
  }
  if (is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), in(0.4)));
    out.push_back(SceneOp::stroke(part_subpaths(part), in(0.4), 0.8));
    return;
  }
  const double tone = base_tone(part);
  const double size = part.size;
  const Point middle = centroid(part.outline);
  // Light through the glass: brightest in the middle of each pane.
  Gradient glow;
  glow.type = Gradient::Type::Radial;
  glow.center = middle;
  glow.radius = 0.72 * size;
  // The tone falls from centre to rim: a part with base tone 0.38 gets 0.66 in the middle, 0.48 at
  // 55% of the radius and 0.24 at its end.
  glow.stops = {{0, adjusted(in(tone + 0.28), 0.08, 1.5), std::nullopt},
                {0.55, adjusted(in(tone + 0.1), 0.02, 1.5), std::nullopt},
                {1, in(tone - 0.14), std::nullopt}};
  out.push_back(SceneOp::fill(outline_subs(part), glow));
  Rng& rng = context.rng;
  // Detail 0 gives no glints, 0.5 gives two and 1 gives four; the room adds two places for the
  // vein and rib strokes.
  const double glints = js_round(lerp(0, 4, context.detail));
  std::vector<SceneOp> pane = op_room(static_cast<std::size_t>(whole_count(glints)) + 2);
  for (int i = 0; i < glints; ++i) {
    // Each random draw sits in its own statement. C++ leaves the order of argument evaluation
    // open, so several draws inside one call could change the picture between compilers.
    const Point toward = outline_point(part, rng);
    const Point centre = mix_point(middle, toward, rng.range(0.2, 0.9));
    Subpath glint = closed_path(ellipse_points(centre, size * rng.range(0.05, 0.12), 6));
    const double opacity = rng.range(0.05, 0.14);
    pane.push_back(blended(SceneOp::fill(single(std::move(glint)), std::string("#ffffff"), opacity), "overlay"));
  }
  add(pane, SceneOp::stroke(vein_subs(part, true, 5), kLead, js_max(0.7, 0.03 * size)));
  add(pane, SceneOp::stroke(rib_subs(part), kLead, js_max(0.8, 0.03 * size)));
  add_clip_group(out, part, std::move(pane));
  out.push_back(SceneOp::stroke(outline_subs(part), kLead, js_max(1, 0.05 * size)));
}

void paint_cloisonne(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  if (is_tiny(part) || is_line(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), kWire));
    return;
  }
  const auto in = [&](double t) { return ink(part, context, t); };
  const double tone = base_tone(part);
  // The wire widths all scale from this one: at size 100 the outline is 2, the rib 1.6 and the
  // veins 1.2. Up to size 25 the floor of 0.5 applies.
  const double w = js_max(0.5, 0.02 * part.size);
  const Paint enamel =
      axis_gradient(part, {{0, adjusted(in(tone + 0.28), 0, 1.4)}, {1, adjusted(in(tone), 0, 1.4)}});
  out.push_back(SceneOp::fill(outline_subs(part), enamel));
  std::vector<SceneOp> cell = op_room(3);
  const Point sheen_at = mix_point(part.axis[0], part.axis[1], 0.62);
  cell.push_back(SceneOp::fill(drawn_towards(part, sheen_at, 0.74), std::string("#ffffff"), 0.26));
  add(cell, SceneOp::stroke(vein_subs(part, true), kWire, 0.6 * w));
  add(cell, SceneOp::stroke(rib_subs(part), kWire, 0.8 * w));
  add_clip_group(out, part, std::move(cell));
  out.push_back(SceneOp::stroke(outline_subs(part), kWire, w));
}

void paint_neon(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const std::string glow = adjusted(ink(part, context, 0.5), 0.12, 1.6);
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), glow));
    return;
  }
  const bool line = is_line(part);
  // A line part glows along its rib when it has one, else along its outline left open; other parts
  // glow around their closed edge.
  const std::vector<Subpath> tube =
      line ? single(open_path(part.rib ? *part.rib : part.outline)) : outline_subs(part);
  const double a = line ? js_max(0.5, part.widths ? (*part.widths)[0] : 1)
                        : js_max(0.5, js_min(1.5, 0.03 * part.size));
  // The tube's shape in the ground colour keeps tubes behind it from showing through.
  if (!line) out.push_back(SceneOp::fill(tube, context.surface, 0.84));
  // The wide faint halo goes under the narrower, stronger one, with the pale core on top. For a
  // closed part of size 40 the widths are 8.4, 3.6 and 1.2. Screen blending only lightens, so
  // crossing halos add up instead of hiding each other.
  out.push_back(blended(SceneOp::stroke(tube, glow, 7 * a, 0.1), "screen"));
  out.push_back(blended(SceneOp::stroke(tube, glow, 3 * a, 0.32), "screen"));
  out.push_back(SceneOp::stroke(tube, mixed(glow, "#ffffff", 0.72), a));
}

}  // namespace quillora::flora
