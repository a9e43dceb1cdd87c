#pragma once
// Materials: painting techniques that turn one flower part into a short list
// of scene operations. The same grown garden painted with another material
// keeps its shapes and changes its look.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/outcome.hpp"
#include "flowers/paint_helpers.hpp"
#include "flowers/part.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

struct FloraMaterial {
  std::string name;
  /// The material's Korean name (data).
  std::string korean;
  /// The surface id used when a drawing names none.
  std::string surface;
  using Paint = std::function<void(const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out)>;
  /// Paints one part, appending its ops to `out`; draws from `context.rng`
  /// in a fixed order, so painting a part twice with generators forked from
  /// one label gives the same ops.
  Paint paint_into;

  /// The part's ops on their own.
  std::vector<SceneOp> paint(const FlowerPart& part, PaintContext& context) const {
    std::vector<SceneOp> out;
    paint_into(part, context, out);
    return out;
  }
};

/// The thirteen ids in their documented order.
const std::vector<std::string>& material_names();
/// The table, in the order of `material_names`.
const std::vector<FloraMaterial>& materials();
/// The material of that id, or `flora: unknown material "<id>". Known: …`.
Outcome<const FloraMaterial*> resolve_material(std::string_view id);

}  // namespace quillora::flora
