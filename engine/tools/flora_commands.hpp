#pragma once
// The drawing subcommands of quillora-flora, one file each, and the option
// reading and output they share.

#include <string>
#include <utility>
#include <vector>

#include "flowers/random.hpp"

namespace quillora::flora::cli {

/// The value after `name`, or `fallback`.
std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback);
/// --seed as a number when the whole text reads as one, else as text; 1 by default.
Seed seed_option(const std::vector<std::string>& args);
/// Writes `text` to the file after "--out", or to standard output.
int write_output(const std::vector<std::string>& args, const std::string& text);

/// A caption at a point of the drawing.
struct Label {
  double x = 0;
  double y = 0;
  std::string text;
};
/// The SVG text with the captions added as a last layer of small text.
std::string with_labels(const std::string& svg, const std::vector<Label>& labels);

/// Every palette's five ramps and the nine surfaces, as one SVG.
int run_swatches(const std::vector<std::string>& args);
/// The SVG data URL of `flora` for the options JSON given first.
int run_data_url(const std::vector<std::string>& args);
/// One small plant painted in each of the thirteen materials, side by side.
int run_material_swatches(const std::vector<std::string>& args);

/// A composition's grown garden in the flat debug paint, keep-out rectangles outlined.
int run_grow(const std::vector<std::string>& args);

}  // namespace quillora::flora::cli
