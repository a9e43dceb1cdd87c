/*
 * Checks the upper bounds on what a drawing may ask for, from both sides. The first test sends
 * oversized options through flora as JSON text and expects the exact reason back. The others show
 * that the built-in species, large drawings and a species right at its petal limit are still
 * accepted, partly by calling the refusal functions directly, where an empty result means
 * accepted. Raising a limit can therefore break the first test, and lowering one the others.
 */
#include <gtest/gtest.h>

#include <string>

#include "flowers/flora.hpp"
#include "flowers/flora_limits.hpp"
#include "flowers/garden.hpp"
#include "flowers/garden_grower.hpp"
#include "flowers/species.hpp"

namespace quillora::flora {
namespace {

/// `n` copies of `item` joined by commas.
std::string repeated(const std::string& item, int n) {
  std::string out;
  // The comma goes before each item but the first, so the text fits between brackets as it is; an
  // n of zero gives an empty text.
  for (int k = 0; k < n; ++k) out += (k ? "," : "") + item;
  return out;
}

/// A species record of one whorl, with the given extra members.
std::string species(const std::string& whorl, const std::string& more = "") {
  // whorl lands inside an array, so it may be several records joined by commas, while more follows
  // the array and must start with a comma. There is a single planted bloom, so the species alone
  // decides whether the drawing is too large.
  return R"({"width": 200, "height": 200, "plant": {"blooms": [{"at": [100, 100], "radius": 30, "facing": 0}]},)"
         R"( "flowers": [{"name": "mine", "tilt": [0, 10], "whorls": [)" +
         whorl + "]" + more + "}]}";
}

// A valid whorl of five petals, so that a refusal in the rows using it comes from the heart or the
// calyx.
const std::string kWhorl = R"({"count": 5, "profile": "round", "length": 1, "width": 0.4, "open": [70, 90]})";

// Every refusal comes before growth starts, so none of these drawings takes
// longer than reading its options.
TEST(FloraLimits, RecordsAndSizesPastTheirBoundsAreRefusedWithTheirReason) {
  const std::string bloom = R"({"at": [1, 1], "radius": 5, "facing": 0})";
  const std::string stem = R"({"line": [[1, 1], [2, 2]], "widths": [1, 1]})";
  const std::string box = R"({"x": 1, "y": 1, "width": 2, "height": 2})";
  // Several rows go one past a limit, such as 10001 blooms or 65 colours. Others pass each single
  // limit and fail on a total: six whorls of 100 make 600 petals, a 20000 square has sides in
  // range but an area of 400 million, and 1000 holes plus the shape they are cut from exceed 1000
  // shapes. 1e300 fits no integer type, so it must be compared while it is still a double.
  const struct {
    std::string json;
    std::string error;
  } rows[] = {
      {R"({"width": 20001, "height": 10})", "flora: width and height must be at most 20000"},
      {R"({"width": 10, "height": 1e300})", "flora: width and height must be at most 20000"},
      {R"({"width": 20000, "height": 20000})", "flora: width × height must be at most 100000000"},
      {species(R"({"count": 1000000, "profile": "round"})"), "flora: a species may have at most 500 petals in all its whorls"},
      {species(R"({"count": 1e300})"), "flora: a species may have at most 500 petals in all its whorls"},
      {species(repeated(R"({"count": 100})", 6)), "flora: a species may have at most 500 petals in all its whorls"},
      {species(repeated(R"({"count": 1})", 25)), "flora: a species may have at most 24 whorls"},
      {species(R"({"count": 5, "rays": 1000000})"), "flora: a whorl may have at most 24 rays"},
      {species(kWhorl, R"(, "heart": {"type": "disc", "radius": 0.3, "count": 5000000})"),
       "flora: a heart may have at most 1000 stamens or florets"},
      {species(kWhorl, R"(, "calyx": {"sepals": 100000, "length": 0.3, "tube": 0.2})"),
       "flora: a calyx may have at most 100 sepals"},
      {R"({"width": 100, "height": 100, "plant": {"blooms": [)" + repeated(bloom, 10001) + "]}}",
       "flora: plant may hold at most 10000 blooms"},
      {R"({"width": 100, "height": 100, "plant": {"stems": [)" + repeated(stem, 20001) + "]}}",
       "flora: plant may hold at most 20000 stems"},
      {R"({"width": 100, "height": 100, "exclude": [)" + repeated(box, 1001) + "]}",
       "flora: exclude may hold at most 1000 rectangles"},
      {R"({"width": 100, "height": 100, "palette": {"blooms": [)" + repeated(R"("#abcdef")", 65) +
           R"(], "leaf": "#123456", "stem": "#123456", "heart": "#123456", "gold": "#123456"}})",
       "flora: a palette may have at most 64 bloom colours"},
      {R"({"width": 100, "height": 100, "region": {"kind": "polygon", "points": [)" + repeated("[1, 2]", 10001) + "]}}",
       "flora: a polygon may have at most 10000 points"},
      {R"({"width": 100, "height": 100, "region": {"kind": "subtract", "region": )" + box.substr(0, box.size() - 1) +
           R"(, "kind": "rect"}, "holes": [)" + repeated(R"({"kind": "ellipse", "cx": 5, "cy": 5, "rx": 1})", 1000) + "]}}",
       "flora: a region may be made of at most 1000 shapes"},
      {R"({"width": 4000, "height": 4000, "bloomSize": 2})",
       "flora: bloomSize is too small for the drawing: it would grow more than 5000 blooms"},
      {R"({"width": 2000, "height": 2000, "bloomSize": 20, "density": 1.6, "flowers": [{"name": "full", "whorls": [)" +
           repeated(R"({"count": 100})", 5) + "]}]}",
       "flora: a drawing may hold at most 500000 petals"},
      {"{\"width\": 10, \"height\": 10, \"exclude\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
       "flora: options are nested too deeply"},
  };
  for (const auto& row : rows) {
    const Outcome<FloraArt> art = flora(row.json);
    // Only the start of the options is printed, because some rows run to hundreds of thousands of
    // characters.
    ASSERT_FALSE(art.ok()) << row.json.substr(0, 200);
    EXPECT_EQ(art.error, row.error) << row.json.substr(0, 200);
  }
}

TEST(FloraLimits, TheProgramsOwnSpeciesAndLargestDrawingsStayWithinThem) {
  for (const FlowerSpecies& s : builtin_species()) EXPECT_EQ(species_refusal(s), std::nullopt) << s.name;
  double fullest = 0;
  // Used only in the failure message of the planted case below.
  for (const FlowerSpecies& s : builtin_species()) fullest = std::max(fullest, petals_of(s));
  // The widest text band at the smallest bloom size and the highest density,
  // a thousand planted blooms of the fullest species, and a 10,000-unit
  // square garden at the default bloom size.
  const double band = free_bloom_count(3800 * 1000, 18.4, count_density(0.9));
  // The flag is true with counts from free_bloom_count and false with the planted thousand.
  EXPECT_EQ(bloom_refusal(band, true, builtin_species()), std::nullopt) << band;
  EXPECT_EQ(bloom_refusal(1000, false, builtin_species()), std::nullopt) << fullest;
  EXPECT_EQ(bloom_refusal(free_bloom_count(1e8, 170, count_density(0.85)), true, builtin_species()), std::nullopt);
  // This size and the next both cover 100 million square units, exactly the area limit, and 20000
  // is exactly the side limit, so the bounds themselves are allowed.
  EXPECT_EQ(size_refusal(10000, 10000), std::nullopt);
  EXPECT_EQ(size_refusal(20000, 5000), std::nullopt);
}

TEST(FloraLimits, ADrawingJustWithinThemIsDrawn) {
  // Five whorls of 100 petals make 500, the most a species may have.
  const Outcome<FloraArt> art = flora(species(repeated(R"({"count": 100, "profile": "round"})", 5)));
  ASSERT_TRUE(art.ok()) << art.error;
  EXPECT_EQ(art.value->stats.blooms, 1);
}

TEST(FloraLimits, ADeeplyNestedTextThatIsNotJsonIsStillNotAnObject) {
  // Ten levels are far fewer than the 5000 refused as too deep, and the brackets are never closed,
  // so the general message must come back.
  const Outcome<FloraArt> art = flora(std::string(10, '[') + "1");
  ASSERT_FALSE(art.ok());
  EXPECT_EQ(art.error, "flora: options must be a JSON object");
}

}  // namespace
}  // namespace quillora::flora
