// Growth frames: each painted element copy appears in creation order; stems
// grow along their rib for a fifth of the animation, everything else opens
// from its origin within 9 % of it.

#include <algorithm>

#include "flowers/flora_growth.hpp"

namespace quillora::flora {

namespace {

// Start times are spread over the first 86 % of the animation. The last-born non-stem copy
// therefore opens between 0.86 and 0.95 and is fully open before the end.
constexpr double kLastStart = 0.86;
constexpr double kStemDuration = 0.2;
constexpr double kOtherDuration = 0.09;

/// The part as it looks when fraction u of its rib has grown.
FlowerPart grown_part(const FlowerPart& part, double u) {
  // Only parts with both a rib and widths can be regrown; others come back unchanged.
  if (!part.rib || !part.widths) return part;
  FlowerPart out = part;
  const Polyline rib = trim_polyline(*part.rib, u);
  const double w0 = (*part.widths)[0];
  const double w1 = (*part.widths)[1];
  // The ribbon spans only the grown piece, so s * u converts its position to one on the full rib.
  // With widths 4 and 2 at u = 0.5, the growing tip is 3 wide, and the base does not change as the
  // stem lengthens.
  out.outline = ribbon(rib, [&](double s) { return lerp(w0, w1, s * u); });
  out.rib = rib;
  // An empty rib has no front or back to read, so the full part's axis stays.
  if (!rib.empty()) out.axis = {rib.front(), rib.back()};
  return out;
}

}  // namespace

std::vector<SceneOp> paint_part(const FloraGrowth& growth, const FlowerPart& part, int element, int copy,
                                std::size_t k) {
  std::vector<SceneOp> out;
  paint_part(growth, part, element, copy, k, out);
  return out;
}

void paint_part(const FloraGrowth& growth, const FlowerPart& part, int element, int copy, std::size_t k,
                std::vector<SceneOp>& out) {
  if (!growth.material || !growth.material->paint_into) return;
  // The label depends only on the indices, so a stem repainted at each frame draws the same random
  // sequence and its texture does not flicker.
  const std::string label =
      "paint" + std::to_string(element) + "." + std::to_string(copy) + "." + std::to_string(k);
  PaintContext context{growth.root.fork(std::string_view(label)), growth.inks.get(), growth.detail,
                       growth.surface_base};
  growth.material->paint_into(part, context, out);
}

int count_ops(const std::vector<SceneOp>& ops) {
  int n = 0;
  for (const SceneOp& op : ops) n += 1 + (op.kind == SceneOp::Kind::Group ? count_ops(op.ops) : 0);
  return n;
}

void FloraArt::frame_pieces(double t, const FramePieces& emit) const {
  if (!growth) {
    emit(scene.ops.data(), scene.ops.size(), nullptr);
    return;
  }
  const double p = clamp(t, 0, 1);
  for (const PaintedCopy& c : growth->copies) {
    const bool stem = c.type == "stem";
    // With last_born 10, a copy born at 5 starts at 0.43; a bloom is then open at 0.52 and a stem
    // complete at 0.63.
    const double start = c.born / growth->last_born * kLastStart;
    const double u = (p - start) / (stem ? kStemDuration : kOtherDuration);
    if (!(u > 0)) continue;
    const SceneOp* first = scene.ops.data() + c.first;
    if (u >= 1) {
      emit(first, c.count, nullptr);
    } else if (stem) {
      for (std::size_t k = 0; k < c.parts.size(); ++k) {
        const std::vector<SceneOp> ops = paint_part(*growth, grown_part(c.parts[k], u), c.element, c.copy, k);
        emit(ops.data(), ops.size(), nullptr);
      }
    } else {
      const double s = smoothstep(0, 1, u);
      // Scaling about the origin needs the shift origin * (1 - s). At s = 0.5 and origin x 100, a
      // point at x 120 lands on 110 and the origin itself stays put.
      const std::array<double, 6> matrix{s, 0, 0, s, c.origin.x * (1 - s), c.origin.y * (1 - s)};
      emit(first, c.count, &matrix);
    }
  }
}

FloraScene FloraArt::frame(double t) const {
  if (!growth) return scene;
  FloraScene out{scene.width, scene.height, scene.background, {}};
  frame_pieces(t, [&](const SceneOp* first, std::size_t count, const std::array<double, 6>* matrix) {
    if (!matrix) {
      out.ops.insert(out.ops.end(), first, first + count);
      return;
    }
    // The pieces may die when the callback returns, so the ops are copied into the group.
    SceneOp group = SceneOp::group(std::vector<SceneOp>(first, first + count));
    group.matrix = *matrix;
    out.ops.push_back(std::move(group));
  });
  return out;
}

}  // namespace quillora::flora
