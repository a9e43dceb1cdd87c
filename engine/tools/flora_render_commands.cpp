// quillora-flora render | materials | frames: drawings made by `flora`.
//
//   render    [--options FILE | --json TEXT] [flags] [--out FILE]
//   materials [--options FILE | --json TEXT] [flags] [--columns N] [--out FILE]
//   frames    [--options FILE | --json TEXT] [flags] [--t 0,0.3,0.6,1] [--out FILE]
//
// flags: --style --seed --width --height --material --palette --surface
//        --composition --density --bloom-size --detail; 480 × 360 unless given

#include "tools/flora_render_commands.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "flowers/flora.hpp"
#include "flowers/js_number.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/json_writer.hpp"
#include "flowers/materials.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_commands.hpp"

namespace quillora::flora::cli {

namespace {

constexpr double kGap = 12;
constexpr double kCaption = 14;

struct Flag {
  const char* flag;
  const char* key;
};
// Flags beside the option keys they set. A key is not always the flag without its dashes:
// --bloom-size sets bloomSize.
constexpr Flag kFlags[] = {{"--style", "style"},       {"--seed", "seed"},         {"--width", "width"},
                           {"--height", "height"},     {"--material", "material"}, {"--palette", "palette"},
                           {"--surface", "surface"},   {"--composition", "composition"},
                           {"--density", "density"},   {"--bloom-size", "bloomSize"}, {"--detail", "detail"}};

// Like option(), counts a name only when another argument follows it, so a value can be fetched
// whenever this returns true.
bool has(const std::vector<std::string>& args, const std::string& name) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return true;
  return false;
}

/// A flag's value as JSON: a number when the whole text reads as one, else a text.
JsonValue flag_value(const std::string& text) {
  // The end pointer tells a number from a text that merely starts with one: "480" becomes a
  // Number, "480px" a String. The empty text is a String too.
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  JsonValue v;
  if (!text.empty() && *end == '\0') {
    v.type = JsonValue::Type::Number;
    v.number = number;
  } else {
    v.type = JsonValue::Type::String;
    v.string = text;
  }
  return v;
}

/// The drawing, or nothing after printing its failure.
std::optional<FloraArt> draw(const std::string& options) {
  Outcome<FloraArt> art = flora(options);
  if (!art.ok()) {
    std::fprintf(stderr, "%s\n", art.error.c_str());
    return std::nullopt;
  }
  return std::move(*art.value);
}

/// A scene's background and ops as one group moved to (x, y).
SceneOp placed(const FloraScene& scene, double x, double y) {
  // Copies the ops and leaves the scene as it was. Everything is built from (0, 0), and the matrix
  // moves background and ops together.
  std::vector<SceneOp> ops;
  if (scene.background) {
    Polyline box{{0, 0}, {scene.width, 0}, {scene.width, scene.height}, {0, scene.height}};
    ops.push_back(SceneOp::fill({Subpath{box, true, false}}, *scene.background));
  }
  ops.insert(ops.end(), scene.ops.begin(), scene.ops.end());
  SceneOp group = SceneOp::group(std::move(ops));
  group.matrix = std::array<double, 6>{1, 0, 0, 1, x, y};
  return group;
}

/// Scenes laid out in rows of `columns`, each with its caption below.
std::string sheet(const std::vector<std::pair<std::string, FloraScene>>& scenes, int columns,
                  const std::string& prefix) {
  FloraScene all;
  all.background = std::string("#ffffff");
  std::vector<Label> labels;
  // `columns` is a divisor in this loop, so it must not be 0 when there are scenes.
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const FloraScene& s = scenes[i].second;
    // With scenes of 480 by 360 in five columns, index 6 gets x = 12 + 492 = 504 and y = 12 + 386
    // = 398. Each position uses the scene's own size, so the grid lines up only when the scenes
    // are equally large.
    const double x = kGap + static_cast<double>(i % columns) * (s.width + kGap);
    const double y = kGap + static_cast<double>(i / columns) * (s.height + kGap + kCaption);
    all.ops.push_back(placed(s, x, y));
    labels.push_back({x, y + s.height + 10, scenes[i].first});
    // The sheet keeps the furthest right and bottom edges reached so far, so a short last row does
    // not narrow it.
    all.width = js_max(all.width, x + s.width + kGap);
    all.height = js_max(all.height, y + s.height + kCaption + kGap);
  }
  return with_labels(to_svg(all, SvgOptions{prefix, 0.08, std::nullopt}), labels);
}

// Returns 0 with `options` filled, or prints the reason and returns 1, so callers can test the
// result directly as a failure.
int options_or_fail(const std::vector<std::string>& args, std::string& options) {
  std::string error;
  options = options_argument(args, error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Builds the record in three steps: the base text, the flags over it, then the default size for
// what is still absent. On failure it sets `error` and returns an empty text, so callers have to
// look at `error` first.
std::string options_argument(const std::vector<std::string>& args, std::string& error) {
  std::string text = "{}";
  // When both are given, --options wins and --json is not read. With neither, the flags are laid
  // over an empty object.
  if (has(args, "--options")) {
    std::ifstream in(option(args, "--options", ""), std::ios::binary);
    if (!in) {
      error = "flora: cannot read " + option(args, "--options", "");
      return {};
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  } else if (has(args, "--json")) {
    text = option(args, "--json", "{}");
  }
  // A list or a bare number is valid JSON too, but has no named members for the flags to replace,
  // so only an object passes.
  std::optional<JsonValue> options = parse_json(text);
  if (!options || !options->is_object()) {
    error = "flora: options must be a JSON object";
    return {};
  }
  for (const Flag& f : kFlags) {
    if (!has(args, f.flag)) continue;
    JsonValue v = flag_value(option(args, f.flag, ""));
    v.key = f.key;
    // Each member with this key is overwritten, so a record that repeats a key keeps no old value
    // in a second copy. The value is moved only when it is appended, after the last copy was made.
    bool replaced = false;
    for (JsonValue& m : options->members)
      if (m.key == f.key) m = v, replaced = true;
    if (!replaced) options->members.push_back(std::move(v));
  }
  // Width and height are filled in separately: --width 600 alone gives 600 by 360.
  for (const auto& [key, fallback] : {std::pair{"width", 480.0}, std::pair{"height", 360.0}})
    if (!options->find(key)) {
      JsonValue v = flag_value(js_number_text(fallback));
      v.key = key;
      options->members.push_back(std::move(v));
    }
  return json_text(*options);
}

int run_render(const std::vector<std::string>& args) {
  std::string options;
  if (options_or_fail(args, options)) return 1;
  const std::optional<FloraArt> art = draw(options);
  if (!art) return 1;
  return write_output(args, to_svg(art->scene, SvgOptions{art->id_prefix, 0.08, std::nullopt}));
}

int run_materials(const std::vector<std::string>& args) {
  std::string options;
  if (options_or_fail(args, options)) return 1;
  // Parsed once and copied for each material, so that each drawing starts from the same record.
  std::optional<JsonValue> base = parse_json(options);
  std::vector<std::pair<std::string, FloraScene>> scenes;
  for (const std::string& name : material_names()) {
    JsonValue with = *base;
    // A style from the user would otherwise stand beside the material in the record. Both keys go,
    // and the name added below is the only one left.
    std::erase_if(with.members, [](const JsonValue& m) { return m.key == "material" || m.key == "style"; });
    JsonValue m;
    m.type = JsonValue::Type::String;
    m.string = name;
    m.key = "material";
    with.members.push_back(std::move(m));
    const std::optional<FloraArt> art = draw(json_text(with));
    // One material that fails ends the command before any sheet is written.
    if (!art) return 1;
    scenes.emplace_back(name, art->scene);
  }
  // Text that is no number reads as 0. Zero and negative counts fall back to 5, which also keeps
  // sheet() from dividing by 0.
  const long columns = std::strtol(option(args, "--columns", "5").c_str(), nullptr, 10);
  return write_output(args, sheet(scenes, columns > 0 ? static_cast<int>(columns) : 5, "flm-"));
}

int run_frames(const std::vector<std::string>& args) {
  std::string options;
  if (options_or_fail(args, options)) return 1;
  const std::optional<FloraArt> art = draw(options);
  if (!art) return 1;
  std::vector<std::pair<std::string, FloraScene>> scenes;
  // The drawing is made once, and its frame() is asked for each progress value, so the captions
  // differ only in t.
  std::stringstream list(option(args, "--t", "0,0.3,0.6,1"));
  for (std::string item; std::getline(list, item, ',');) {
    const double t = std::strtod(item.c_str(), nullptr);
    scenes.emplace_back("t = " + js_number_text(t), art->frame(t));
  }
  // As many columns as scenes puts the frames in one row. An empty --t gives no scenes, so the
  // column count of 0 is never used as a divisor.
  return write_output(args, sheet(scenes, static_cast<int>(scenes.size()), art->id_prefix));
}

}  // namespace quillora::flora::cli
