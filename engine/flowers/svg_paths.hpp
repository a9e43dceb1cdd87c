#pragma once
// The path data of one SVG output: each subpath list encoded once, equal
// texts stored once in large blocks, with the number of ops drawing each,
// which decides whether a path is defined once and used by reference.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flowers/path_data.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

class SvgPathTable {
 public:
  explicit SvgPathTable(double tolerance) : encoder_(tolerance) {}

  /// The number of the subpaths' text, encoded the first time the list is seen.
  std::uint32_t index(const std::vector<Subpath>& subs);
  /// One more op drawing the subpaths.
  void count_use(const std::vector<Subpath>& subs) { ++uses_[index(subs)]; }

  std::string_view text(std::uint32_t path) const { return texts_[path]; }
  /// Long path data drawn more than once is defined once and used by reference.
  bool shared(std::uint32_t path) const { return texts_[path].size() >= kShareFrom && uses_[path] >= 2; }

 private:
  static constexpr std::size_t kShareFrom = 48;  // shorter path data is cheaper written again
  /// Blocks double from 16 KiB up to 1 MiB, so small drawings stay small.
  static constexpr std::size_t kFirstBlock = 16 * 1024;
  static constexpr std::size_t kDoublings = 6;

  /// The text copied into the current block (or a block of its own).
  std::string_view store(std::string_view text);

  PathDataEncoder encoder_;
  std::string scratch_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
  std::vector<std::string_view> texts_;
  std::vector<int> uses_;
  std::unordered_map<std::string_view, std::uint32_t> by_text_;
  std::unordered_map<const std::vector<Subpath>*, std::uint32_t> by_list_;
};

}  // namespace quillora::flora
