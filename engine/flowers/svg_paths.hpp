#pragma once
// The path data of one SVG output: equal texts stored once, in large blocks,
// with the number of ops drawing each, which decides whether a path is
// defined once and used by reference.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flowers/path_data.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora {

class SvgPathTable {
 public:
  explicit SvgPathTable(double tolerance) : encoder_(tolerance) {}

  /// One more op drawing the subpaths: the number of their text, which is
  /// encoded here and stored unless an equal one is.
  std::uint32_t add_use(const std::vector<Subpath>& subs);

  std::string_view text(std::uint32_t path) const { return entries_[path].text; }
  /// Long path data drawn more than once is defined once and used by reference.
  bool shared(std::uint32_t path) const { return entries_[path].text.size() >= kShareFrom && entries_[path].uses >= 2; }

 private:
  static constexpr std::size_t kShareFrom = 48;  // shorter path data is cheaper written again
  /// Blocks double from 16 KiB up to 1 MiB, so small drawings stay small.
  static constexpr std::size_t kFirstBlock = 16 * 1024;
  static constexpr std::size_t kDoublings = 6;

  struct Entry {
    std::string_view text;
    std::size_t hash;
    int uses;
  };

  /// The number of the text, a new entry when no equal text is stored.
  std::uint32_t intern(std::string_view text);
  /// The text copied into the current block (or a block of its own).
  std::string_view store(std::string_view text);
  void grow_slots();

  PathDataEncoder encoder_;
  std::string scratch_;
  std::vector<Entry> entries_;
  /// Open addressing over the entries: entry number + 1, 0 for a free slot.
  std::vector<std::uint32_t> slots_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
};

}  // namespace quillora::flora
