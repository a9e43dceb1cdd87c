#pragma once
// The drawing subcommands of quillora-flora that go through the `flora`
// entry: one drawing, one garden in every material, growth frames.

#include <string>
#include <vector>

namespace quillora::flora::cli {

/// The options of --options FILE (JSON) or --json TEXT, with the flags
/// --style --seed --width --height --material --palette --surface
/// --composition --density --bloom-size --detail laid over them; 480 × 360
/// when no size is given.
std::string options_argument(const std::vector<std::string>& args, std::string& error);

/// One drawing as SVG, ids prefixed with the drawing's prefix.
int run_render(const std::vector<std::string>& args);
/// The same garden in each of the thirteen materials, side by side.
int run_materials(const std::vector<std::string>& args);
/// The growth animation at the progress values of --t (default 0,0.3,0.6,1).
int run_frames(const std::vector<std::string>& args);

}  // namespace quillora::flora::cli
