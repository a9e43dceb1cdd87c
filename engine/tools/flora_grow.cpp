// quillora-flora grow: one composition's grown garden in the flat debug
// paint, copies included (symmetry, wrapping), drawn in the drawing's layer
// order; keep-out rectangles are outlined in red.
//
//   grow [--composition panel] [--width 900] [--height 600] [--seed S] [--density D]
//        [--bloom-size U] [--exclude x,y,w,h]... [--palette ID] [--out FILE]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "flowers/composition.hpp"
#include "flowers/palettes.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_commands.hpp"
#include "tools/flora_debug_paint.hpp"
#include "tools/flora_garden_setup.hpp"

namespace quillora::flora::cli {

namespace {

// Splits at commas and reads each piece with strtod, so a piece that is no number becomes 0 and
// still counts: "10,x,30" gives 10, 0, 30. An empty text gives an empty list.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  std::stringstream s(text);
  for (std::string item; std::getline(s, item, ',');) out.push_back(std::strtod(item.c_str(), nullptr));
  return out;
}

double number_option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  return std::strtod(option(args, name, fallback).c_str(), nullptr);
}

}  // namespace

int run_grow(const std::vector<std::string>& args) {
  GardenRequest request;
  request.composition = option(args, "--composition", "panel");
  request.width = number_option(args, "--width", "900");
  request.height = number_option(args, "--height", "600");
  request.seed = seed_option(args);
  request.density = number_option(args, "--density", "0.85");
  // Left unset without the flag, so that grow_request derives the unit from the plan's region.
  if (const std::string u = option(args, "--bloom-size", ""); !u.empty()) request.bloom_size = std::strtod(u.c_str(), nullptr);
  // option() stops at the first match, so the repeatable flag is collected by walking the
  // arguments here. A list without exactly four entries ends the command with 2 and no message.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--exclude") continue;
    const std::vector<double> v = numbers(args[i + 1]);
    if (v.size() != 4) return 2;
    request.exclude.push_back({v[0], v[1], v[2], v[3]});
  }
  const Result<FloraPalette> palette = resolve_palette(option(args, "--palette", "garden"));
  if (!palette.has_value()) {
    std::fprintf(stderr, "%s\n", palette.error.c_str());
    return 1;
  }
  // The palette is resolved before growing because its number of bloom colours replaces the
  // request's default of 4.
  request.variants = static_cast<int>(palette->blooms.size());
  const Result<PaletteInks> inks = PaletteInks::of(*palette);
  if (!inks.has_value()) {
    std::fprintf(stderr, "%s\n", inks.error.c_str());
    return 1;
  }
  const Outcome<PlannedGarden> grown = grow_request(request);
  if (!grown.ok()) {
    std::fprintf(stderr, "%s\n", grown.error.c_str());
    return 1;
  }
  std::vector<ElementCopy> copies =
      replicate_elements(grown.value->garden.elements, grown.value->plan, request.width, request.height);
  // Orders by layer and, within a layer, by birth. The stable sort keeps copies equal in both in
  // the order replicate_elements gave them, so the stacking is repeatable.
  std::stable_sort(copies.begin(), copies.end(), [](const ElementCopy& a, const ElementCopy& b) {
    return a.e.layer != b.e.layer ? a.e.layer < b.e.layer : a.e.born < b.e.born;
  });
  FloraScene scene;
  scene.width = request.width;
  scene.height = request.height;
  scene.background = std::string("#fbf8f1");
  // The paint keeps a reference to the inks, so `inks` has to outlive it.
  const DebugPaint paint(*inks);
  for (const ElementCopy& c : copies) paint.parts(c.e.parts, scene.ops);
  // Outlined after the plants, so a keep-out rectangle stays visible over any part that reaches
  // into it.
  for (const Rect& r : request.exclude) {
    const Polyline box{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    scene.ops.push_back(SceneOp::stroke({{box, true, false}}, std::string("#d0021b"), 1.5));
  }
  SvgOptions svg;
  svg.title = "Garden of the " + request.composition + " composition";
  return write_output(args, to_svg(scene, svg));
}

}  // namespace quillora::flora::cli
