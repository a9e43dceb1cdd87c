// Interim: replaced by the real implementation; delete on merge.
// Every material paints a plain fill of the part in its ink at its base tone.

#include "flowers/materials.hpp"

namespace quillora::flora {

namespace {

// Shared by every row of the table below, so materials differ here only in name and surface. It
// makes no draw from context.rng itself.
std::vector<SceneOp> plain(const FlowerPart& part, PaintContext& context) {
  return {SceneOp::fill(part_subpaths(part), ink_of(part, context)(base_tone(part)))};
}

}  // namespace

// Defines the same functions as materials.cpp, so a program can link only one of the two. Here the
// rows are written in code and no data table is read.
const std::vector<FloraMaterial>& materials() {
  static const std::vector<FloraMaterial> table = {
      {"watercolor", "수채화", "paper", plain},  {"gouache", "구아슈", "linen", plain},
      {"ink", "펜화", "paper", plain},           {"engraving", "동판화", "ivory", plain},
      {"gilt", "금박", "lacquer", plain},        {"stainedGlass", "스테인드글라스", "night", plain},
      {"cloisonne", "칠보", "ink", plain},       {"najeon", "나전칠기", "lacquer", plain},
      {"embroidery", "자수", "linen", plain},    {"papercut", "페이퍼컷", "cream", plain},
      {"riso", "리소 인쇄", "paper", plain},     {"celadon", "청자 상감", "celadon", plain},
      {"neon", "네온", "night", plain},
  };
  return table;
}

// Built from the table on first use, so the names cannot drift from the order of the rows.
const std::vector<std::string>& material_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const FloraMaterial& m : materials()) out.push_back(m.name);
    return out;
  }();
  return names;
}

Outcome<const FloraMaterial*> resolve_material(std::string_view id) {
  std::string known;
  for (const FloraMaterial& m : materials()) {
    if (m.name == id) return Outcome<const FloraMaterial*>::success(&m);
    // The list grows during the search and is complete only when no row matched, which is the one
    // case that uses it.
    known += (known.empty() ? "" : ", ") + m.name;
  }
  return Outcome<const FloraMaterial*>::failure("flora: unknown material \"" + std::string(id) + "\". Known: " + known);
}

}  // namespace quillora::flora
