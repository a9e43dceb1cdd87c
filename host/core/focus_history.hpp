#pragma once
// The order in which the application's windows last had the focus, to pick
// the window that receives a file when "main" is gone.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quillora {

class FocusHistory {
 public:
  /// The window `label` was opened or got the focus.
  void focused(const std::string& label) {
    closed(label);
    order_.insert(order_.begin(), label);
  }
  void closed(const std::string& label) { std::erase(order_, label); }

  /// Where a file from outside goes: "main" while it is open, else the window
  /// that had the focus last; nothing when no window is open.
  std::optional<std::string> open_file_target() const {
    if (std::find(order_.begin(), order_.end(), "main") != order_.end()) return std::string("main");
    if (order_.empty()) return std::nullopt;
    return order_.front();
  }

 private:
  std::vector<std::string> order_;  // most recent first
};

}  // namespace quillora
