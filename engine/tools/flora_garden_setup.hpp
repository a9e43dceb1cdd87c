#pragma once
// A garden grown for a composition the way a drawing sets growth up (the
// seed's forks "plan", "species" and "grow", four picked species, the first
// sprays, the default unit and detail, keep-out rectangles as forbidden
// places), for looking at growth and timing it without materials.

#include <optional>
#include <string>
#include <vector>

#include "flowers/composition.hpp"
#include "flowers/garden.hpp"
#include "flowers/outcome.hpp"
#include "flowers/random.hpp"

namespace quillora::flora::cli {

struct GardenRequest {
  std::string composition = "panel";
  double width = 900;
  double height = 600;
  Seed seed = 1.0;
  std::vector<Rect> exclude;
  /// Multiplied by the plan's density.
  double density = 0.85;
  /// The unit; by default clamp(√A/7.5, 14, 170)·the plan's scale.
  std::optional<double> bloom_size;
  /// The number of bloom colours of the palette.
  int variants = 4;
};

struct PlannedGarden {
  CompositionPlan plan;
  GrownGarden garden;
  double unit = 0;
};

/// The plan and its grown garden, or the plan's failure.
Outcome<PlannedGarden> grow_request(const GardenRequest& request);

}  // namespace quillora::flora::cli
