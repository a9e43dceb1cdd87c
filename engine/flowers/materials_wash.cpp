// Wet media: watercolour (a graded wash, blooms of pigment, pale veins and a
// darkened edge) and gouache (opaque layers: shadow, body, lighter inside).

#include "flowers/counts.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/material_kit.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

using namespace kit;

namespace {

constexpr const char* kWhite = "#ffffff";

/// Below this size a watercolour shape gets its wash and at most a rib line.
double small_below(double detail) { return 13 * (1.5 - detail); }

}  // namespace

// The early returns for tiny, line and small parts come before the random draws, so these parts
// use none of them. A full part gets the wash, then blooms, veins and the dark edge inside a clip,
// and a thin unclipped line last.
void paint_watercolor(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const auto in = [&](double t) { return ink(part, context, t); };
  const double tone = base_tone(part);
  const double size = part.size;
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), in(part.kind == "anther" ? 0.3 : 0.2), 0.92));
    return;
  }
  if (is_line(part)) {
    out.push_back(SceneOp::fill(outline_subs(part), axis_gradient(part, {{0, in(0.5 * tone)}, {1, in(tone + 0.12)}})));
    return;
  }

  // Pale where the petal joins the flower, full colour towards its tip.
  const Paint wash = part.kind == "petal" || part.kind == "bud"
                         ? axis_gradient(part, {{0, in(clamp(tone + 0.52, 0, 0.98))},
                                                {0.32, in(tone + 0.22)},
                                                {0.7, in(tone)},
                                                {1, in(tone - 0.05)}})
                         : axis_gradient(part, {{0, in(tone - 0.1)}, {0.6, in(tone)}, {1, in(tone + 0.18)}});
  out.push_back(SceneOp::fill(outline_subs(part), wash));
  // The limit is 6.5 at detail 1, 13 at 0.5 and 19.5 at 0. At full detail the rib line therefore
  // appears only for sizes above 6 and below 6.5.
  if (size < small_below(context.detail)) {
    if (part.rib && size > 6) out.push_back(SceneOp::stroke(rib_subs(part), in(0.9), 0.4, 0.7));
    return;
  }

  Rng& rng = context.rng;
  const Point middle = centroid(part.outline);
  const double blooms = js_round(lerp(1, 4, context.detail));
  // Room for the blooms, the edge stroke and the veins: one lens per vein, but just two places for
  // a leaf, whose veins share one stroke and whose rib is one ribbon.
  std::vector<SceneOp> inside =
      op_room(static_cast<std::size_t>(whole_count(blooms)) + (part.kind != "leaf" ? vein_count(part) : 2) + 1);
  for (int i = 0; i < blooms; ++i) {
    const Point toward = outline_point(part, rng);
    const Point centre = mix_point(middle, toward, rng.range(0.2, 0.85));
    const double u = size * rng.range(0.14, 0.32);
    // The generator is handed to roughen between the radius and opacity draws; keep this order, or
    // the same seed gives another picture.
    Subpath blot = closed_path(roughen(ellipse_points(centre, u, 6), rng, 0.5 * u, 1));
    const double opacity = rng.range(0.08, 0.2);
    inside.push_back(blended(SceneOp::fill(single(std::move(blot)), in(tone - 0.1), opacity), "multiply"));
  }
  if (part.kind != "leaf") {
    if (part.veins)
      for (const Polyline& vein : *part.veins) {
        // Each pale vein draws its own width, then its own opacity. At size 50 the width falls
        // between 0.25 and 0.8, and the floor lifts it to at least 0.3.
        Polyline lens = vein_lens(vein, js_max(0.3, size * rng.range(0.005, 0.016)));
        const double opacity = rng.range(0.32, 0.72);
        inside.push_back(SceneOp::fill(single(closed_path(std::move(lens), false)), std::string(kWhite), opacity));
      }
  } else {
    add(inside, SceneOp::stroke(vein_subs(part, true), in(0.86), stroke_width(js_max(0.4, 0.009 * size), context), 0.6));
    add(inside, SceneOp::fill(rib_ribbon(part, size, 0.016, 0.003), in(0.93), 0.92));
  }
  // Pushed after the veins so that multiply darkens their ends too; the clip keeps the inner half,
  // 1.75 of 3.5 at size 50.
  inside.push_back(
      blended(SceneOp::stroke(outline_subs(part), in(tone - 0.3), js_max(0.6, 0.07 * size), 0.42), "multiply"));
  add_clip_group(out, part, std::move(inside));
  out.push_back(SceneOp::stroke(outline_subs(part), in(0.06), js_max(0.25, 0.007 * size), 0.5));
}

void paint_gouache(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const auto in = [&](double t) { return ink(part, context, t); };
  const double tone = base_tone(part);
  const double size = part.size;
  // Tiny parts keep their separate florets, drawn straight.
  SceneOp body = SceneOp::fill(is_tiny(part) ? part_subpaths(part) : outline_subs(part), in(tone + 0.08));
  // The negated test also catches a size that is not a number, which then gets the body alone.
  if (is_tiny(part) || is_line(part) || !(size > 8)) {
    out.push_back(std::move(body));
    return;
  }

  // The shadow goes under the body, so mainly the strip that sticks out shows: at size 50 it is
  // shifted by 1.5 and 2.
  out.push_back(SceneOp::fill(moved_outline(part, 0.03 * size, 0.04 * size), in(tone - 0.12), 0.8));
  out.push_back(std::move(body));
  // The lighter inside, then veins and rib, kept within the shape: a leaf's
  // veins may reach a little past its outline.
  std::vector<SceneOp> inside = op_list(
      std::array{SceneOp::fill(drawn_towards(part, part.axis[1], 0.5), in(tone + 0.28), 0.8)}, vein_count(part, 7) + 1);
  Rng& rng = context.rng;
  if (part.veins) {
    std::size_t n = 0;
    for (const Polyline& vein : *part.veins) {
      // Stops after seven veins, the same number vein_count was given for the room; change both
      // together.
      if (n++ == 7) break;
      Polyline lens = vein_lens(vein, js_max(0.4, size * rng.range(0.008, 0.016)));
      inside.push_back(SceneOp::fill(single(closed_path(std::move(lens), false)), in(tone - 0.12), 0.85));
    }
  }
  add(inside, SceneOp::fill(rib_ribbon(part, size, 0.016, 0.004), in(0.85)));
  add_clip_group(out, part, std::move(inside));
}

}  // namespace quillora::flora
