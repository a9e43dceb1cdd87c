/*
 * Small building blocks from which the paint functions assemble their scene operations. Some turn
 * a part's outline, veins or rib into subpath lists, others pick or adjust colours, and the rest
 * finish an op and append it. A missing rib or missing veins give an empty list, which add then
 * drops, so painters can chain these calls without testing for either. Ops are passed by value and
 * moved on, since they carry their points with them.
 */
#include "flowers/material_kit.hpp"

#include <algorithm>

#include "flowers/colour.hpp"
#include "flowers/geometry.hpp"
#include "flowers/js_number.hpp"
#include "flowers/random.hpp"

namespace quillora::flora::kit {

const std::string& ink(const FlowerPart& part, const PaintContext& context, double t) {
  return ink_of(part, context)(t);
}

std::string adjusted(const std::string& colour, double dl, double chroma_factor, double dh) {
  Result<std::string> out = adjust_oklch(colour, dl, chroma_factor, dh);
  return out.has_value() ? std::move(*out.value) : colour;
}

std::string mixed(const std::string& a, const std::string& b, double t) {
  Result<std::string> out = mix_oklch(a, b, t);
  return out.has_value() ? std::move(*out.value) : b;
}

bool leafy(const FlowerPart& part) { return part.kind == "leaf" || part.kind == "sepal"; }

double axis_angle(const FlowerPart& part) { return angle_to(part.axis[0], part.axis[1]); }

std::vector<Subpath> outline_subs(const FlowerPart& part) { return single(smooth_outline(part)); }

std::vector<Subpath> moved_outline(const FlowerPart& part, double dx, double dy) {
  return single(closed_path(place_points(part.outline, dx, dy)));
}

std::vector<Subpath> drawn_towards(const FlowerPart& part, Point target, double t) {
  Polyline points;
  points.reserve(part.outline.size());
  for (const Point& p : part.outline) points.push_back(mix_point(p, target, t));
  return single(closed_path(std::move(points)));
}

Point outline_point(const FlowerPart& part, Rng& rng) {
  const double count = static_cast<double>(part.outline.size());
  // The draw comes before the empty test, so an empty outline still makes its one call on the
  // generator. Both ends of the range count, hence count − 1 as the last index.
  const double k = rng.integer(0, count - 1);
  if (part.outline.empty()) return centroid(part.outline);
  return part.outline[static_cast<std::size_t>(k)];
}

std::vector<Subpath> vein_subs(const FlowerPart& part, bool smooth, std::size_t limit) {
  std::vector<Subpath> out;
  if (!part.veins) return out;
  for (const Polyline& v : *part.veins) {
    // Each vein gives exactly one subpath, even a vein without points, so the result is as long as
    // vein_count says for the same limit.
    if (out.size() >= limit) break;
    out.push_back(open_path(v, smooth));
  }
  return out;
}

std::vector<Subpath> rib_subs(const FlowerPart& part) {
  if (!part.rib) return {};
  return single(open_path(*part.rib));
}

std::vector<Subpath> rib_ribbon(const FlowerPart& part, double scale, double from, double to,
                                std::optional<double> at_least) {
  if (!part.rib) return {};
  const auto half_width = [=](double t) {
    const double w = scale * lerp(from, to, t);
    // The floor applies after scaling, so it is in drawing units and not a fraction of scale.
    return at_least ? js_max(*at_least, w) : w;
  };
  return single(closed_path(ribbon(*part.rib, half_width), false));
}

void add_clip_group(std::vector<SceneOp>& out, const FlowerPart& part, std::vector<SceneOp> inner,
                    std::optional<double> opacity) {
  // Tested before the outline is smoothed, so an empty group costs nothing.
  if (inner.empty()) return;
  SceneOp group = SceneOp::group(std::move(inner));
  group.clip = outline_subs(part);
  group.opacity = opacity;
  out.push_back(std::move(group));
}

std::vector<SceneOp> op_room(std::size_t n) {
  std::vector<SceneOp> out;
  out.reserve(n);
  return out;
}

std::size_t vein_count(const FlowerPart& part, std::size_t limit) {
  return part.veins ? std::min(part.veins->size(), limit) : 0;
}

void add(std::vector<SceneOp>& out, SceneOp op) {
  // Looks only at the op's own subpaths; groups are appended by add_clip_group, which tests their
  // contents instead.
  if (op.subs.empty()) return;
  out.push_back(std::move(op));
}

SceneOp blended(SceneOp op, const char* blend) {
  op.blend = blend;
  return op;
}

SceneOp butt(SceneOp op) {
  op.cap = "butt";
  return op;
}

}  // namespace quillora::flora::kit
