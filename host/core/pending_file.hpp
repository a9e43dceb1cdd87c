#pragma once
// The files the system asked the running program to open while no page
// listened for them, kept in order until pages take them: every request is
// handed out once, none is dropped for a later one.

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace quillora {

class PendingFile {
 public:
  /// Keeps a newly requested path behind the ones kept already.
  void add(std::string path) {
    std::lock_guard lock(mutex_);
    paths_.push_back(std::move(path));
  }

  /// Takes the oldest kept path; nothing when none is left.
  std::optional<std::string> take() {
    std::lock_guard lock(mutex_);
    if (paths_.empty()) return std::nullopt;
    std::optional<std::string> out(std::move(paths_.front()));
    paths_.pop_front();
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> paths_;
};

/// Serves `take_opened_file`: each kept path once, oldest first, then nothing.
inline std::optional<std::string> take_opened_file(PendingFile& pending) { return pending.take(); }

}  // namespace quillora
