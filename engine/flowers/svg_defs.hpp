#pragma once
// The definitions of one SVG output: shared paths, clip paths and gradients
// (a gradient repeating an earlier one's stops refers to it), numbered in
// the order the text first needs them and written as one "defs" element.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flowers/scene.hpp"
#include "flowers/svg_output.hpp"
#include "flowers/svg_paths.hpp"

namespace quillora::flora {

/// Attribute text appended: the characters that would end or break the value escaped.
void append_attribute(std::string& out, std::string_view text);

class SvgDefs {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  /// Ids are `prefix` and the definition's number in base 36.
  SvgDefs(std::string prefix, const SvgPathTable& paths) : prefix_(std::move(prefix)), paths_(paths) {}

  /// A path about to be drawn: a shared one is defined on its first use.
  void use_path(std::uint32_t path);
  /// The number of the clip path drawing `path`, defined on first use.
  std::uint32_t clip(std::uint32_t path);
  /// The number of the paint's gradient definition; kNone for a colour.
  std::uint32_t paint(const Paint& paint);

  void append_id(std::string& out, std::uint32_t def) const;
  /// The opening of the element drawing `path`: a path, or a use of its definition.
  void write_shape(SvgOutput& out, std::uint32_t path) const;
  /// A colour as written, or "url(#id)" of the gradient definition `gradient`.
  void append_paint(std::string& out, const Paint& paint, std::uint32_t gradient) const;

  /// About the length of the paint's text, to make room for the output.
  std::size_t paint_size(const Paint& paint) const;
  /// About the length of the shape's opening.
  std::size_t shape_size(std::uint32_t path) const;
  /// About the length of the "defs" element.
  std::size_t expected_size() const;

  /// The "defs" element, or nothing when no definition was made.
  void write(SvgOutput& out) const;

 private:
  enum class Kind : std::uint8_t { Path, Clip, Gradient };
  struct Def {
    Kind kind;
    std::uint32_t id;
    /// Path and clip: the path; gradient: its entry in gradients_.
    std::uint32_t ref;
  };
  struct GradientDef {
    bool linear;
    std::string geometry;
    /// The stops, written by the first gradient of a ramp; the others refer to it.
    std::string stops;
    std::uint32_t ramp = kNone;
  };

  void write_def(SvgOutput& out, const Def& def) const;
  void write_gradient(std::string& out, std::uint32_t id, const GradientDef& g) const;

  std::string prefix_;
  const SvgPathTable& paths_;
  std::uint32_t next_ = 0;
  std::vector<Def> defs_;
  std::vector<GradientDef> gradients_;
  std::unordered_map<std::uint32_t, std::uint32_t> path_ids_;
  std::unordered_map<std::uint32_t, std::uint32_t> clip_ids_;
  /// Gradient ids by element name, stops and geometry text; ramp ids by element name and stops.
  std::unordered_map<std::string, std::uint32_t> gradient_ids_;
  std::unordered_map<std::string, std::uint32_t> ramp_ids_;
  std::string key_;
};

}  // namespace quillora::flora
