#pragma once
// A flat paint for looking at the builders' geometry: every part filled with
// one tone of its palette ink (darker or lighter by its shade), closed shapes
// outlined, veins drawn as hairlines clipped to the part. Materials paint
// properly; this shows shapes only.

#include <vector>

#include "flowers/palettes.hpp"
#include "flowers/part.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::cli {

class DebugPaint {
 public:
  explicit DebugPaint(const PaletteInks& inks) : inks_(inks) {}
  /// Appends the part's scene operations to `ops`.
  void part(const FlowerPart& part, std::vector<SceneOp>& ops) const;
  void parts(const std::vector<FlowerPart>& parts, std::vector<SceneOp>& ops) const {
    for (const FlowerPart& p : parts) part(p, ops);
  }

 private:
  const PaletteInks& inks_;
};

}  // namespace quillora::flora::cli
