#include "flowers/svg_paths.hpp"

#include <algorithm>
#include <cstring>

namespace quillora::flora {

std::uint32_t SvgPathTable::index(const std::vector<Subpath>& subs) {
  const auto [listed, fresh] = by_list_.try_emplace(&subs, 0);
  if (!fresh) return listed->second;
  scratch_.clear();
  encoder_.append(scratch_, subs);
  auto found = by_text_.find(scratch_);
  if (found == by_text_.end()) {
    const std::string_view kept = store(scratch_);
    found = by_text_.emplace(kept, static_cast<std::uint32_t>(texts_.size())).first;
    texts_.push_back(kept);
    uses_.push_back(0);
  }
  listed->second = found->second;
  return found->second;
}

std::string_view SvgPathTable::store(std::string_view text) {
  if (text.size() > room_) {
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
