#pragma once
// Which windows watch which files for changes made by other programs. The
// registry knows nothing of the monitors themselves: it tells the caller when
// a path gains its first watcher (start a monitor) or loses its last (stop
// it), and which windows to tell when a monitor reports a change.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace quillora {

/// The event a window's page gets, with {"path"}, when a file it watches changed on disk.
inline constexpr const char* kFileChangedEvent = "file-changed";

class FileWatchRegistry {
 public:
  /// Window `label` watches `path`; true when nobody watched it before.
  bool add(const std::string& label, const std::string& path);
  /// Window `label` stops watching `path`; true when nobody watches it any more.
  bool remove(const std::string& label, const std::string& path);
  /// Drops every watch of a window whose page went away; the paths nobody watches any more.
  std::vector<std::string> forget(const std::string& label);
  /// The windows that watch `path`, in label order.
  std::vector<std::string> watchers(const std::string& path) const;

 private:
  std::map<std::string, std::set<std::string>> by_path_;
};

/// The watch commands as the application's commands reach them.
class FileWatcher {
 public:
  virtual ~FileWatcher() = default;
  virtual Status watch(const std::string& label, const std::string& path) = 0;
  virtual Status unwatch(const std::string& label, const std::string& path) = 0;
};

}  // namespace quillora
