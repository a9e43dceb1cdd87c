#pragma once
// The drawing subcommands of quillora-flora, one file each.

#include <string>
#include <vector>

namespace quillora::flora::cli {

/// Writes `text` to the file after "--out", or to standard output.
int write_output(const std::vector<std::string>& args, const std::string& text);

/// Every palette's five ramps and the nine surfaces, as one SVG.
int run_swatches(const std::vector<std::string>& args);

}  // namespace quillora::flora::cli
