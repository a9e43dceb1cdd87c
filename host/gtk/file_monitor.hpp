#pragma once
// Monitors on the files that windows have open: when another program writes,
// replaces or deletes one, every window watching it gets the event
// "file-changed" with the path, and its page decides what to do.

#include <gio/gio.h>

#include <functional>
#include <map>
#include <string>

#include "core/file_watch.hpp"

namespace quillora {

class FileMonitors : public FileWatcher {
 public:
  /// `notify` (label, path) tells one window's page that `path` changed.
  using Notify = std::function<void(const std::string& label, const std::string& path)>;
  explicit FileMonitors(Notify notify) : notify_(std::move(notify)) {}
  ~FileMonitors() override;
  FileMonitors(const FileMonitors&) = delete;
  FileMonitors& operator=(const FileMonitors&) = delete;

  Status watch(const std::string& label, const std::string& path) override;
  Status unwatch(const std::string& label, const std::string& path) override;
  /// Ends the watches of a window whose page went away.
  void forget(const std::string& label);

 private:
  void stop(const std::string& path);
  static void changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer self);

  Notify notify_;
  FileWatchRegistry registry_;
  std::map<std::string, GFileMonitor*> monitors_;
};

}  // namespace quillora
