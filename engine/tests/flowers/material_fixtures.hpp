#pragma once
// Small hand-made parts and paint contexts for the material tests: a petal
// with two veins, a leaf with four veins and a rib, a stem and an anther,
// all upright from the origin.

#include <string>

#include "flowers/geometry.hpp"
#include "flowers/paint_helpers.hpp"
#include "flowers/palettes.hpp"
#include "flowers/part.hpp"

namespace quillora::flora::testing {

inline FlowerPart fixture_petal(double size = 40, double shade = 0) {
  FlowerPart p;
  p.kind = "petal";
  p.outline = ellipse_points({0, -size / 2}, size / 5, 16, size / 2);
  p.axis = {Point{0, 0}, Point{0, -size}};
  p.size = size;
  p.ink = "bloom";
  p.shade = shade;
  p.veins = std::vector<Polyline>{{{0, -0.05 * size}, {-0.05 * size, -0.5 * size}, {-0.025 * size, -0.9 * size}},
                                  {{0, -0.05 * size}, {0.05 * size, -0.5 * size}, {0.025 * size, -0.9 * size}}};
  p.eye = Point{0, 0};
  return p;
}

inline FlowerPart fixture_leaf(double size = 30) {
  FlowerPart p;
  p.kind = "leaf";
  p.outline = ellipse_points({0, -size / 2}, size / 5, 16, size / 2);
  p.axis = {Point{0, 0}, Point{0, -size}};
  p.size = size;
  p.ink = "leaf";
  Polyline rib;
  for (int i = 0; i <= 4; ++i) rib.push_back({0, -size * i / 4.0});
  p.rib = rib;
  std::vector<Polyline> veins;
  for (double f : {0.3, 0.6})
    for (double side : {-1.0, 1.0}) veins.push_back({{0, -f * size}, {side * 0.15 * size, -(f + 0.12) * size}});
  p.veins = veins;
  return p;
}

inline FlowerPart fixture_stem() {
  FlowerPart p;
  p.kind = "stem";
  p.rib = Polyline{{0, 0}, {1, 10}, {0, 20}, {-1, 30}};
  p.widths = std::array<double, 2>{1.5, 1};
  p.outline = ribbon(*p.rib, [](double t) { return lerp(1.5, 1, t); });
  p.axis = {Point{0, 0}, Point{-1, 30}};
  p.size = 3;
  p.ink = "stem";
  return p;
}

inline FlowerPart fixture_anther() {
  FlowerPart p;
  p.kind = "anther";
  p.outline = ellipse_points({0, 0}, 1.25, 8, 0.8);
  p.axis = {Point{0, 1}, Point{0, 0}};
  p.size = 1;
  p.ink = "gold";
  return p;
}

/// The inks of a palette id or "#rrggbb" (the tests' own, known good).
inline PaletteInks fixture_inks(const std::string& palette = "garden") {
  return *PaletteInks::of(*resolve_palette(palette).value).value;
}

}  // namespace quillora::flora::testing
