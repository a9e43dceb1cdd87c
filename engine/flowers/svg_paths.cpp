/*
 * Interns encoded path data, so that equal subpaths share one number and one stored text. add_use
 * encodes into a reused buffer, intern finds or adds the entry by open addressing, and store
 * copies new text into blocks that are never moved, which keeps the entries' views valid as the
 * table grows.
 */
#include "flowers/svg_paths.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

namespace quillora::flora {

std::uint32_t SvgPathTable::add_use(const std::vector<Subpath>& subs) {
  scratch_.clear();
  encoder_.append(scratch_, subs);
  const std::uint32_t path = intern(scratch_);
  ++entries_[path].uses;
  return path;
}

std::uint32_t SvgPathTable::intern(std::string_view text) {
  // Growing before the probe keeps at least half of the slots free, so the loop below always ends
  // at a match or a free slot.
  if (2 * (entries_.size() + 1) > slots_.size()) grow_slots();
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == 0) {
      const auto path = static_cast<std::uint32_t>(entries_.size());
      slots_[slot] = path + 1;
      entries_.push_back({store(text), hash, 0});
      return path;
    }
    const Entry& e = entries_[held - 1];
    if (e.hash == hash && e.text == text) return held - 1;
  }
}

void SvgPathTable::grow_slots() {
  // The size stays a power of two, which masking with size - 1 needs.
  slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    std::size_t slot = entries_[k].hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(k + 1);
  }
}

std::string_view SvgPathTable::store(std::string_view text) {
  if (text.size() > room_) {
    // With two blocks made, the next holds 64 KiB; a longer text gets a block of exactly its size.
    const std::size_t size = std::max(kFirstBlock << std::min(blocks_.size(), kDoublings), text.size());
    blocks_.emplace_back(new char[size]);
    free_ = blocks_.back().get();
    room_ = size;
  }
  if (!text.empty()) std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  room_ -= text.size();
  return kept;
}

}  // namespace quillora::flora
