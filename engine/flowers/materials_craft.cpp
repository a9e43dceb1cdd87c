// Crafts: satin-stitch embroidery, layered cut paper with its shadow, and
// risograph print (flat multiplied inks, halftone dots, a misregistered
// outline).

#include <cmath>

#include "flowers/fm.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/material_kit.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

using namespace kit;

// Tiny and line parts return early with plain strokes and fills. Other parts get a shadow, then a
// group clipped to the outline that holds a base fill, three shades of thread and the rib.
void paint_embroidery(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const auto in = [&](double t) { return ink(part, context, t); };
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), in(0.45)));
    out.push_back(SceneOp::stroke(part_subpaths(part), in(0.15), 0.3));
    return;
  }
  const double tone = base_tone(part);
  const double size = part.size;
  if (is_line(part)) {
    const std::vector<Subpath> spine = single(open_path(part.rib ? *part.rib : part.outline));
    // The first width scales the cord, and the floor of 0.5 keeps it visible: a width of 0.2 would
    // give 0.32 and is raised.
    const double g = js_max(0.5, 1.6 * (part.widths ? (*part.widths)[0] : 1));
    out.push_back(SceneOp::stroke(spine, in(tone - 0.06), 1.5 * g));
    out.push_back(SceneOp::stroke(spine, in(tone + 0.2), 0.6 * g, 0.8));
    return;
  }

  // Satin stitches across the shape, slanted on leaves, in three thread shades.
  const double theta = axis_angle(part) + (part.kind == "leaf" ? 0.72 : 0);
  const double c = fm::cos(theta);
  const double s = fm::sin(theta);
  // Stitches reach 1.2 sizes to either side of the centroid, past what is needed, and the clip
  // group trims them to the shape.
  const double half = 1.2 * size;
  // The distance between stitches. With detail 0 and size 40 it is 1.6 × 1.25 = 2; with detail 1
  // and size 20 it is 1.1, which makes 44 stitches over a span of 48. It must stay above zero for
  // the loop to end.
  const double h = js_max(0.9, lerp(1.6, 1.1, context.detail) * (size > 30 ? 1.25 : 1));
  const Point middle = centroid(part.outline);
  std::vector<Subpath> threads[3];
  Rng& rng = context.rng;
  for (double o = -half; o < half; o += h) {
    const Point at{middle.x + o * -s, middle.y + o * c};
    // Moves the whole stitch along its own direction without changing its length. Each stitch
    // draws from the generator twice, first this shift and then its shade; swapping the two would
    // change every drawing.
    const double j = rng.jit(0.04 * size);
    Subpath stitch = open_path({{at.x - (half + j) * c, at.y - (half + j) * s}, {at.x + (half - j) * c, at.y + (half - j) * s}},
                               false);
    threads[static_cast<std::size_t>(rng.integer(0, 2))].push_back(std::move(stitch));
  }
  out.push_back(SceneOp::fill(moved_outline(part, 0.7, 1), std::string("#000000"), 0.16));
  // The room for 4 more covers the three thread strokes and the rib. Threads are 0.9 of the
  // spacing wide, so the base fill shows between them.
  std::vector<SceneOp> satin = op_list(std::array{SceneOp::fill(outline_subs(part), in(tone - 0.02))}, 4);
  const double shades[3] = {0.05, 0.17, 0.28};
  for (int k = 0; k < 3; ++k) add(satin, butt(SceneOp::stroke(std::move(threads[k]), in(tone + shades[k]), 0.9 * h)));
  add(satin, SceneOp::stroke(rib_subs(part), in(0.88), js_max(0.6, 0.02 * size)));
  add_clip_group(out, part, std::move(satin));
}

void paint_papercut(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const auto in = [&](double t) { return ink(part, context, t); };
  if (is_tiny(part)) {
    out.push_back(SceneOp::fill(part_subpaths(part), in(0.3)));
    return;
  }
  const double tone = base_tone(part);
  // The shadow's drop grows with the part within limits: size 40 gives 2 and an offset of (1.2,
  // 2), while size 100 would give 5 and is held at 3.5.
  const double d = js_min(3.5, js_max(0.5, 0.05 * part.size));
  out.push_back(SceneOp::fill(moved_outline(part, 0.6 * d, d), std::string("#20140a"), 0.17));
  out.push_back(SceneOp::fill(outline_subs(part), axis_gradient(part, {{0, in(tone + 0.2)}, {1, in(tone + 0.08)}})));
  if (part.kind == "leaf") add(out, SceneOp::fill(rib_ribbon(part, part.size, 0.016, 0.004, 0.4), in(tone + 0.44)));
}

// Walks rows s apart and columns 2s apart, with odd rows shifted by s. Rows and columns are
// multiples of s from the drawing's origin, not from the part, so the dots of neighbouring parts
// painted with the same s line up in one screen.
HalftoneDots halftone_dots(const FlowerPart& part, double s) {
  HalftoneDots dots;
  if (!(s > 0) || part.outline.empty()) return dots;
  const Bounds b = bounds_of(part.outline);
  const Point base = part.axis[0];
  const double ax = part.axis[1].x - base.x;
  const double ay = part.axis[1].y - base.y;
  const double length2 = ax * ax + ay * ay;
  for (double k = std::floor(b[1] / s);; ++k) {
    const double y = k * s;
    if (!(y <= b[3])) break;
    // fmod gives −1 for odd negative rows, so the test is against 0 and not against 1.
    const double shift = std::fmod(k, 2) != 0 ? s : 0;
    // Starts at or left of the bounds: with s = 3 and a left edge of 10, an even row begins at x =
    // 6 and goes on to 12 and 18.
    for (double m = std::floor((b[0] - shift) / (2 * s));; ++m) {
      const double x = 2 * s * m + shift;
      if (!(x <= b[2])) break;
      if (!point_in_polygon({x, y}, part.outline)) continue;
      // The position projected on the axis, as a fraction: 0 at the base and 1 at the tip.
      const double along = ((x - base.x) * ax + (y - base.y) * ay) / length2;
      if (along > 0.82) continue;  // the tip stays free of dots
      (along < 0.38 ? dots.large : dots.small).push_back(open_path({{x, y}, {x + 0.01, y}}, false));
    }
  }
  return dots;
}

void paint_riso(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
  const auto in = [&](double t) { return ink(part, context, t); };
  if (is_tiny(part) || is_line(part)) {
    out.push_back(blended(SceneOp::fill(part_subpaths(part), in(0.3)), "multiply"));
    return;
  }
  const double tone = base_tone(part);
  const double size = part.size;
  const bool plain = leafy(part);
  out.push_back(
      blended(SceneOp::fill(outline_subs(part), in(plain ? 0.66 : clamp(tone + 0.26, 0.34, 0.62))), "multiply"));
  // Parts smaller than 12 get no dots. For larger ones a screen without any dots inside the
  // outline also leaves no group behind.
  if (size >= 12) {
    const double s = lerp(3.4, 2.4, context.detail);
    HalftoneDots dots = halftone_dots(part, s);
    const std::string dot_ink = in(plain ? 0.4 : 0.2);
    std::vector<SceneOp> screen = op_room(2);
    add(screen, SceneOp::stroke(std::move(dots.large), dot_ink, s * (plain ? 0.6 : 0.92)));
    add(screen, SceneOp::stroke(std::move(dots.small), dot_ink, s * (plain ? 0.34 : 0.5)));
    add_clip_group(out, part, std::move(screen), 0.86);
  }
  // The outline drum printed slightly out of register.
  const double r = js_min(1.8, 0.5 + 0.03 * size);
  out.push_back(blended(SceneOp::stroke(moved_outline(part, r, -0.7 * r), in(0.12), js_max(0.5, 0.012 * size)), "multiply"));
}

}  // namespace quillora::flora
