#pragma once
// What a finished drawing keeps for its growth animation: every painted
// element copy in drawing order, and what repainting a growing stem needs.

#include <memory>
#include <string>
#include <vector>

#include "flowers/flora.hpp"
#include "flowers/materials.hpp"
#include "flowers/palettes.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

struct PaintedCopy {
  int element = 0;
  int copy = 0;
  std::string type;
  int born = 0;
  Point origin;
  /// The copy's parts as grown, which a growing stem is repainted from;
  /// empty for any other copy unless the drawing was asked to keep them all.
  std::vector<FlowerPart> parts;
  /// Its ops in the finished scene: scene.ops[first, first + count).
  std::size_t first = 0;
  std::size_t count = 0;
};

struct FloraGrowth {
  Rng root{1u};
  const FloraMaterial* material = nullptr;
  /// A caller's own material, which `material` then points to.
  std::shared_ptr<const FloraMaterial> own_material;
  std::shared_ptr<const PaletteInks> inks;
  double detail = 1;
  std::string surface_base;
  /// The largest `born`, at least 1.
  double last_born = 1;
  std::vector<PaintedCopy> copies;
};

/// Part k of copy `copy` of element `element`, painted with its generator
/// "paint<element>.<copy>.<k>" forked from the drawing's root.
std::vector<SceneOp> paint_part(const FloraGrowth& growth, const FlowerPart& part, int element, int copy,
                                std::size_t k);
/// The same, appended to `out`.
void paint_part(const FloraGrowth& growth, const FlowerPart& part, int element, int copy, std::size_t k,
                std::vector<SceneOp>& out);

/// Ops counted as the stats count them: a group is one plus its contents.
int count_ops(const std::vector<SceneOp>& ops);

}  // namespace quillora::flora
