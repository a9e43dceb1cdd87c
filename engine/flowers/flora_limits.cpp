/*
 * Checks sizes and counts against FloraLimits and answers with a ready "flora: …" message for the
 * first limit exceeded, or with nothing. The functions keep no state and change nothing, so they
 * can be called in any order, but each must run before the work it bounds. The comparisons are
 * strict, so a value equal to its limit is accepted. Petal counting is shared: the species check
 * bounds one flower with it, and the bloom check multiplies the same count by the number of
 * blooms.
 */
#include "flowers/flora_limits.hpp"

#include <algorithm>
#include <cmath>

#include "flowers/js_number.hpp"

namespace quillora::flora {

namespace {

/// A record's count as the flower builder reads it: whole, 0 for NaN or less.
double count_of(double x) { return x > 0 ? std::trunc(x) : 0; }

/// "flora: <before><limit><after>".
std::string at_most(const char* before, double limit, const char* after = "") {
  return std::string("flora: ") + before + js_number_text(limit) + after;
}

}  // namespace

// Both tests are needed: 20000 by 5001 passes the side limit, but its area of 100020000 is
// refused. A NaN size compares false and gets no refusal here.
std::optional<std::string> size_refusal(double width, double height) {
  if (width > FloraLimits::kSide || height > FloraLimits::kSide)
    return at_most("width and height must be at most ", FloraLimits::kSide);
  if (width * height > FloraLimits::kArea) return at_most("width × height must be at most ", FloraLimits::kArea);
  return std::nullopt;
}

std::optional<std::string> palette_refusal(const FloraPalette& palette) {
  if (palette.blooms.size() > FloraLimits::kBloomColours)
    return at_most("a palette may have at most ", static_cast<double>(FloraLimits::kBloomColours), " bloom colours");
  return std::nullopt;
}

std::optional<std::string> region_refusal(const JsonValue& region) {
  // The record's shapes, walked without recursion: subtract nests regions in regions.
  std::size_t shapes = 0;
  // The pointers lead into the caller's record, which must stay alive and unchanged during the
  // walk.
  std::vector<const JsonValue*> pending{&region};
  while (!pending.empty()) {
    const JsonValue* r = pending.back();
    pending.pop_back();
    // Every record counts, the subtract itself included: one base and 998 holes make exactly 1000
    // shapes and pass, while one more hole is refused.
    if (++shapes > FloraLimits::kRegionShapes)
      return at_most("a region may be made of at most ", static_cast<double>(FloraLimits::kRegionShapes), " shapes");
    // Points are checked on any record that has them, whatever its kind says.
    if (const JsonValue* points = r->find("points"); points && points->is_array() &&
                                                       points->items.size() > FloraLimits::kPolygonPoints)
      return at_most("a polygon may have at most ", static_cast<double>(FloraLimits::kPolygonPoints), " points");
    if (const JsonValue* inner = r->find("region"); inner && inner->is_object()) pending.push_back(inner);
    if (const JsonValue* holes = r->find("holes"); holes && holes->is_array())
      for (const JsonValue& h : holes->items) pending.push_back(&h);
  }
  return std::nullopt;
}

// Whorl counts of 5.9, -2 and 8 add up to 13. Summing as double keeps huge counts from overflowing
// before they are compared with the limit.
double petals_of(const FlowerSpecies& species) {
  double petals = 0;
  for (const Whorl& w : species.whorls) petals += count_of(w.count);
  return petals;
}

std::optional<std::string> species_refusal(const FlowerSpecies& species) {
  if (species.whorls.size() > static_cast<std::size_t>(FloraLimits::kWhorls))
    return at_most("a species may have at most ", FloraLimits::kWhorls, " whorls");
  if (petals_of(species) > FloraLimits::kPetals)
    return at_most("a species may have at most ", FloraLimits::kPetals, " petals in all its whorls");
  // Rays are limited for each whorl separately, not summed as petals are.
  for (const Whorl& w : species.whorls)
    if (count_of(w.rays) > FloraLimits::kRays) return at_most("a whorl may have at most ", FloraLimits::kRays, " rays");
  if (count_of(species.heart.count) > FloraLimits::kHeart)
    return at_most("a heart may have at most ", FloraLimits::kHeart, " stamens or florets");
  if (species.calyx && count_of(species.calyx->sepals) > FloraLimits::kSepals)
    return at_most("a calyx may have at most ", FloraLimits::kSepals, " sepals");
  return std::nullopt;
}

std::optional<std::string> list_refusal(std::size_t planted_blooms, std::size_t planted_stems, std::size_t exclude) {
  if (planted_blooms > FloraLimits::kPlantedBlooms)
    return at_most("plant may hold at most ", static_cast<double>(FloraLimits::kPlantedBlooms), " blooms");
  if (planted_stems > FloraLimits::kPlantedStems)
    return at_most("plant may hold at most ", static_cast<double>(FloraLimits::kPlantedStems), " stems");
  if (exclude > FloraLimits::kExclude)
    return at_most("exclude may hold at most ", static_cast<double>(FloraLimits::kExclude), " rectangles");
  return std::nullopt;
}

std::optional<std::string> bloom_refusal(double blooms, bool grown, const std::vector<FlowerSpecies>& species) {
  // This limit holds for free growth only; planted blooms have their own in list_refusal. The
  // petal limit below holds for both.
  if (grown && blooms > static_cast<double>(FloraLimits::kGrownBlooms))
    return at_most("bloomSize is too small for the drawing: it would grow more than ",
                   static_cast<double>(FloraLimits::kGrownBlooms), " blooms");
  // Every bloom is counted as if it were the fullest species, which gives an upper bound for any
  // mix. At 500 petals, 1000 blooms reach 500000 and pass, and 1001 are refused. An empty species
  // list gives 0.
  double fullest = 0;
  for (const FlowerSpecies& s : species) fullest = std::max(fullest, petals_of(s));
  if (blooms * fullest > FloraLimits::kPetalsInDrawing)
    return at_most("a drawing may hold at most ", FloraLimits::kPetalsInDrawing, " petals");
  return std::nullopt;
}

}  // namespace quillora::flora
