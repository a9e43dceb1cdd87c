#pragma once
// Scenes as compact, self-contained SVG text: simplified relative path data,
// long paths used more than once defined once, gradients sharing their stops,
// every id prefixed so several drawings can share one document.

#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/scene.hpp"

namespace quillora::flora {

struct SvgOptions {
  std::string id_prefix = "fl";
  /// Simplification tolerance in drawing units.
  double tolerance = 0.08;
  std::optional<std::string> title;
};

/// The definitions of one SVG output and the path data of its scene.
class SvgDefs {
 public:
  SvgDefs(std::string prefix, double tolerance) : prefix_(std::move(prefix)), tolerance_(tolerance) {}

  /// The id given to `key`, or a new one whose definition make(id) is added.
  template <class Make>
  std::string add(const std::string& key, Make make) {
    if (const auto found = seen_.find(key); found != seen_.end()) return found->second;
    const std::string id = next_id();
    seen_[key] = id;
    std::string text = make(id);
    body_.push_back(std::move(text));
    return id;
  }
  /// Encoded path data of a subpath list, encoded once per list.
  const std::string& d(const std::vector<Subpath>& subs);
  /// One use of every fill's and stroke's path data and every group's clip.
  void count(const std::vector<SceneOp>& ops);
  /// The opening of the element drawing `d`: a path, or a use of a shared one.
  std::string shape(const std::string& d);
  void append_shape(std::string& out, const std::string& d);
  /// A colour as written, or "url(#id)" of a gradient definition.
  std::string paint(const Paint& paint);
  /// The id of a clip path for the subpaths.
  std::string clip(const std::vector<Subpath>& subs);
  /// The "defs" element, or empty when nothing was defined.
  std::string to_string() const;

 private:
  std::string next_id();

  std::string prefix_;
  double tolerance_;
  std::vector<std::string> body_;
  std::unordered_map<std::string, std::string> seen_;
  std::unordered_map<std::string, std::string> ramps_;
  /// Path data by subpath list; the use counts point into these strings.
  std::unordered_map<const std::vector<Subpath>*, std::string> data_;
  std::unordered_map<std::string_view, int> uses_;
  unsigned next_ = 0;
};

std::string to_svg(const FloraScene& scene, const SvgOptions& options = {});

}  // namespace quillora::flora
