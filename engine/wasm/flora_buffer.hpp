#pragma once
// Scenes leave the module as one flat list of numbers and a colour table, so
// JavaScript copies them out in one step and decodes ops only when read.
//
// Layout (every entry a double):
//   scene:   width height hasBackground [paint] opCount op…
//   paint:   0 colour | 1 fromX fromY toX toY stops | 2 cx cy radius stops
//   stops:   count (at colour opacity)…            opacity −1: none
//   subs:    count (flags pointCount x y… segmentCount (c1x c1y c2x c2y x y)…)…
//            flags: 1 closed, 2 smooth; a smooth subpath of more than two
//            points carries its Catmull-Rom cubic segments
//   fill:    0 paint opacity blend subs            blend −1: normal
//   stroke:  1 paint opacity blend width cap subs  cap 0: round, 1: butt
//   group:   2 opacity hasMatrix [m0…m5] hasClip [subs] opCount op…
// Colours are indices into the colour table.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "flowers/flora.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::wasm {

struct SceneBuffer {
  std::vector<double> numbers;
  std::vector<std::string> colours;
};

/// The scene's buffer; with a `tolerance` every path is simplified to that many drawing units first, as the SVG writer does.
SceneBuffer encode_scene(const FloraScene& scene, double tolerance = 0);

/// Where a drawing's finished buffer holds what: the index of each colour,
/// and the position of each top-level op (one more entry: the end).
struct ArtIndex {
  /// Paths of the buffer (and of the frames over it) are simplified to this many drawing units; 0: not at all.
  double tolerance = 0;
  std::unordered_map<std::string, double> colours;
  std::vector<double> op_at;
};

/// The finished scene's buffer, as `encode_scene` writes it, and its index.
SceneBuffer encode_art(const FloraArt& art, ArtIndex& index);

/// A growth frame as a plan over the finished buffer, so that the ops of
/// every copy already painted are not written again each frame:
//   plan:    width height hasBackground [paint] opCount pieceCount piece…
//                                             opCount: the frame's top-level ops
//   piece:   0 at count                       `count` ops of the finished buffer from `at`
//            1 at count m0…m5                 the same in one group with matrix m
//            2 count op…                      ops written here (growing stems)
/// Colours are indices into the finished buffer's table, then into the
/// plan's own `colours`, which continue it. Without an index (the finished
/// buffer not handed over yet) every piece is written out, as in frame 0,
/// which holds nothing.
SceneBuffer encode_frame_plan(const FloraArt& art, const ArtIndex* index, double t);

}  // namespace quillora::flora::wasm
