/*
 * Keeps a set of labels per path and reports when a set gains its first label or loses its last. A
 * path is erased as soon as its set runs empty, which keeps that report right.
 */
#include "core/file_watch.hpp"

namespace quillora {

bool FileWatchRegistry::add(const std::string& label, const std::string& path) {
  auto& labels = by_path_[path];
  const bool first = labels.empty();
  labels.insert(label);
  return first;
}

bool FileWatchRegistry::remove(const std::string& label, const std::string& path) {
  auto it = by_path_.find(path);
  // A watch that was never added gives false, as nothing changed.
  if (it == by_path_.end() || it->second.erase(label) == 0) return false;
  if (!it->second.empty()) return false;
  by_path_.erase(it);
  return true;
}

std::vector<std::string> FileWatchRegistry::forget(const std::string& label) {
  std::vector<std::string> unwatched;
  for (auto it = by_path_.begin(); it != by_path_.end();) {
    if (it->second.erase(label) > 0 && it->second.empty()) {
      // The path is copied out first, because erasing the entry destroys its key.
      unwatched.push_back(it->first);
      it = by_path_.erase(it);
    } else {
      ++it;
    }
  }
  return unwatched;
}

std::vector<std::string> FileWatchRegistry::watchers(const std::string& path) const {
  auto it = by_path_.find(path);
  if (it == by_path_.end()) return {};
  return {it->second.begin(), it->second.end()};
}

}  // namespace quillora
