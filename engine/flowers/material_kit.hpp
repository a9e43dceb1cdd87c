#pragma once
// What the materials' painting code shares: the part's ink at a tone, its
// outline moved or drawn towards a point, paths of its veins and rib, clip
// groups that vanish when empty, and colour adjustments of colours that are
// known to be well formed. The thirteen paint operations are declared here
// too; materials.cpp puts them in the table.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "flowers/paint_helpers.hpp"
#include "flowers/part.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::kit {

/// The part's ink at tone t (0 darkest, 1 palest).
const std::string& ink(const FlowerPart& part, const PaintContext& context, double t);
/// adjust_oklch of a ramp or table colour; the colour unchanged if it does not parse.
std::string adjusted(const std::string& colour, double dl, double chroma_factor, double dh = 0);
/// mix_oklch; `b` unchanged if either colour does not parse.
std::string mixed(const std::string& a, const std::string& b, double t);

/// Leaves and sepals: the green, plainer shapes.
bool leafy(const FlowerPart& part);
/// The direction of the axis from base to tip.
double axis_angle(const FlowerPart& part);

/// The outline as the only subpath of a list, closed and smooth.
std::vector<Subpath> outline_subs(const FlowerPart& part);
/// The outline moved by (dx, dy), closed and smooth.
std::vector<Subpath> moved_outline(const FlowerPart& part, double dx, double dy);
/// Each outline point moved fraction t of the way towards `target`, closed and smooth.
std::vector<Subpath> drawn_towards(const FlowerPart& part, Point target, double t);
/// An outline point picked by rng.int(0, count − 1) (the centroid of an empty outline).
Point outline_point(const FlowerPart& part, Rng& rng);

/// The first `limit` veins as open subpaths.
std::vector<Subpath> vein_subs(const FlowerPart& part, bool smooth, std::size_t limit = static_cast<std::size_t>(-1));
/// The rib as an open smooth subpath, or nothing.
std::vector<Subpath> rib_subs(const FlowerPart& part);
/// The rib as a ribbon of half-width scale·lerp(from, to, t) (at least
/// `at_least` when given), closed, not smooth; nothing without a rib.
std::vector<Subpath> rib_ribbon(const FlowerPart& part, double scale, double from, double to,
                                std::optional<double> at_least = std::nullopt);

/// A group clipped to the smooth outline, appended only when it holds ops.
void add_clip_group(std::vector<SceneOp>& out, const FlowerPart& part, std::vector<SceneOp> inner,
                    std::optional<double> opacity = std::nullopt);
/// An empty op list with room for n ops: a clip group's contents are counted
/// before they are painted, so their list is allocated once.
std::vector<SceneOp> op_room(std::size_t n);
/// The part's veins, at most `limit` of them.
std::size_t vein_count(const FlowerPart& part, std::size_t limit = static_cast<std::size_t>(-1));
/// A fill or stroke, appended only when it has subpaths.
void add(std::vector<SceneOp>& out, SceneOp op);

/// The ops, in order, moved into a list with room for `more` (a braced list
/// would copy each op with all its points).
template <std::size_t N>
std::vector<SceneOp> op_list(std::array<SceneOp, N>&& ops, std::size_t more = 0) {
  std::vector<SceneOp> out;
  out.reserve(N + more);
  for (SceneOp& op : ops) out.push_back(std::move(op));
  return out;
}
SceneOp blended(SceneOp op, const char* blend);
SceneOp butt(SceneOp op);

}  // namespace quillora::flora::kit

namespace quillora::flora {

// The paint operations, two or three materials to a file; each appends the
// part's ops to `out`.
// materials_wash.cpp
void paint_watercolor(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_gouache(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
// materials_line.cpp
void paint_ink(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_engraving(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
// materials_precious.cpp
void paint_gilt(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_najeon(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_celadon(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
// materials_leaded.cpp
void paint_stained_glass(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_cloisonne(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_neon(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
// materials_craft.cpp
void paint_embroidery(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_papercut(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);
void paint_riso(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out);

/// Parallel lines across the part, at `spacing`, turned 0.5 rad from its axis.
std::vector<Subpath> hatch_lines(const FlowerPart& part, double spacing);

struct HalftoneDots {
  std::vector<Subpath> large;
  std::vector<Subpath> small;
};
/// A staggered dot grid inside the outline: large dots near the base, small
/// ones further up, none on the last 18 % towards the tip.
HalftoneDots halftone_dots(const FlowerPart& part, double spacing);

}  // namespace quillora::flora
