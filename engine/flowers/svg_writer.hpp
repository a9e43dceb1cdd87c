#pragma once
// Scenes as compact, self-contained SVG text: simplified relative path data,
// long paths used more than once defined once, gradients sharing their stops,
// every id prefixed so several drawings can share one document.

#include <optional>
#include <string>

#include "flowers/scene.hpp"

namespace quillora::flora {

struct SvgOptions {
  std::string id_prefix = "fl";
  /// Simplification tolerance in drawing units.
  double tolerance = 0.08;
  std::optional<std::string> title;
};

std::string to_svg(const FloraScene& scene, const SvgOptions& options = {});

/// svg_data_url(to_svg(scene, options)), encoded as the text is written so
/// that the whole SVG text is never held besides its URL.
std::string to_svg_data_url(const FloraScene& scene, const SvgOptions& options = {});

}  // namespace quillora::flora
