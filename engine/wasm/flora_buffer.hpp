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
#include <vector>

#include "flowers/flora.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::wasm {

struct SceneBuffer {
  std::vector<double> numbers;
  std::vector<std::string> colours;
};

SceneBuffer encode_scene(const FloraScene& scene);
/// The buffer of art.frame(t), written without copying the drawing's ops.
SceneBuffer encode_frame(const FloraArt& art, double t);

}  // namespace quillora::flora::wasm
