#pragma once
// The engine's single entry: one options record (JSON text, as it crosses
// from JavaScript) merged over a named style, planned, grown, painted in one
// material and palette, and returned as a finished scene that can be turned
// into SVG or into any frame of its growth animation.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/outcome.hpp"
#include "flowers/paint_helpers.hpp"
#include "flowers/part.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

struct FloraStats {
  /// Grown elements, before symmetry or wrap copies.
  int elements = 0;
  /// Of those, the blooms.
  int blooms = 0;
  /// The share of the region still free by 0.3 units.
  double emptiness = 0;
  /// Scene ops, a group counting as one plus its contents.
  int ops = 0;
};

struct FloraGrowth;

class FloraArt {
 public:
  /// The merged options as JSON text: the style's values, then the given ones.
  std::string options_json;
  FloraScene scene;
  FloraStats stats;
  /// "fl" + base-36 hash + "-": the SVG id prefix of this drawing.
  std::string id_prefix;

  /// The growth animation's scene at progress t (clamped to 0..1).
  FloraScene frame(double t) const;

  /// Receives a growth frame piece by piece, in drawing order: `count` ops
  /// from `first`, drawn as they are or, with a matrix, in one group scaled
  /// about their origin. The ops are only valid during the call.
  using FramePieces = std::function<void(const SceneOp* first, std::size_t count, const std::array<double, 6>* matrix)>;
  /// The frame `frame(t)` collects, without copying the finished ops.
  void frame_pieces(double t, const FramePieces& emit) const;

  /// What `frame` needs: the painted element copies and how to repaint a
  /// growing stem. Set by `flora`.
  std::shared_ptr<const FloraGrowth> growth;
};

/// Which grown parts a drawing keeps: a growing stem's frames need its own;
/// every copy's are kept only for a caller that reads them.
enum class KeptParts { Stems, All };

/// What a caller's own code lends one drawing (the interface's JavaScript):
/// the membership tests of its mask regions, by the index a region record
/// {kind: "mask", bounds, mask} names, and the paint of its own material
/// record. A hook that fails writes `failure` and answers as if empty; the
/// drawing then fails with that message.
struct FloraHooks {
  std::vector<std::function<bool(double, double)>> masks;
  /// Empty: a material record is refused.
  std::function<void(const FlowerPart&, PaintContext&, std::vector<SceneOp>&)> paint;
  std::shared_ptr<std::string> failure = std::make_shared<std::string>();
};

/// Grows and paints a garden, or fails with one "flora: …" message. Without
/// hooks, mask regions and material records are refused.
Outcome<FloraArt> flora(std::string_view options_json, KeptParts kept = KeptParts::Stems,
                        const FloraHooks* hooks = nullptr);

/// The fifteen style ids in their documented order.
const std::vector<std::string>& style_names();

}  // namespace quillora::flora
