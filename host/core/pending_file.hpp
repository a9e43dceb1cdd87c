#pragma once
// The path of the last file the system asked the running program to open,
// kept until the interface takes it.

#include <mutex>
#include <optional>
#include <string>

namespace quillora {

class PendingFile {
 public:
  /// Stores a newly requested path; one stored earlier and never taken is dropped.
  void replace(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
  }

  /// Takes the stored path, leaving nothing behind.
  std::optional<std::string> take() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> out;
    out.swap(path_);
    return out;
  }

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

/// Serves `take_opened_file`: the pending path once, then nothing.
inline std::optional<std::string> take_opened_file(PendingFile& pending) { return pending.take(); }

}  // namespace quillora
