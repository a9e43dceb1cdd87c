/*
 * Builds fill, stroke and group operations by moving the passed geometry, paint or child
 * operations into a fresh op; cap, blend, clip and matrix stay unset, so a caller needing them
 * assigns them on the result.
 */
#include "flowers/scene.hpp"

namespace quillora::flora {

SceneOp SceneOp::fill(std::vector<Subpath> subs, Paint paint, std::optional<double> opacity) {
  SceneOp op;
  op.kind = Kind::Fill;
  op.subs = std::move(subs);
  op.paint = std::move(paint);
  op.opacity = opacity;
  return op;
}

SceneOp SceneOp::stroke(std::vector<Subpath> subs, Paint paint, double width, std::optional<double> opacity) {
  SceneOp op;
  op.kind = Kind::Stroke;
  op.subs = std::move(subs);
  op.paint = std::move(paint);
  op.width = width;
  op.opacity = opacity;
  return op;
}

SceneOp SceneOp::group(std::vector<SceneOp> ops) {
  SceneOp op;
  op.kind = Kind::Group;
  op.ops = std::move(ops);
  return op;
}

}  // namespace quillora::flora
