/*
 * Watches files through GIO, with one monitor per path however many windows watch it. The registry
 * records which label watches which path and its answers decide when a monitor is made or stopped;
 * `monitors_` owns the monitors themselves. A change is looked up in the registry and passed to
 * `notify_` once for each label found.
 */
#include "gtk/file_monitor.hpp"

#include <vector>

namespace quillora {

FileMonitors::~FileMonitors() {
  for (const auto& [path, monitor] : monitors_) {
    // The handler holds a bare pointer to this object, so it is disconnected before the object
    // goes away.
    g_signal_handlers_disconnect_by_data(monitor, this);
    g_file_monitor_cancel(monitor);
    g_object_unref(monitor);
  }
}

Status FileMonitors::watch(const std::string& label, const std::string& path) {
  if (!g_path_is_absolute(path.c_str())) return fail("path must be absolute: " + path);
  // No new monitor is needed here. The map entry below is overwritten without a release, so `add`
  // must return true only for a path that has no monitor.
  if (!registry_.add(label, path)) return success();
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  // Watching moves reports a file replaced by a rename as a change of this one.
  GFileMonitor* monitor = g_file_monitor_file(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
  g_object_unref(file);
  if (!monitor) {
    // Takes the registration back, so that a later attempt for this path tries to make a monitor
    // again.
    registry_.remove(label, path);
    std::string message = error ? error->message : "cannot watch " + path;
    g_clear_error(&error);
    return fail(message);
  }
  // The monitor carries its own copy of the path, freed with it, from which `changed` learns what
  // it is about.
  g_object_set_data_full(G_OBJECT(monitor), "quillora-path", g_strdup(path.c_str()), g_free);
  g_signal_connect(monitor, "changed", G_CALLBACK(&FileMonitors::changed), this);
  monitors_[path] = monitor;
  return success();
}

// Succeeds even when the label wasn't watching the path; the monitor ends only when the registry
// says so.
Status FileMonitors::unwatch(const std::string& label, const std::string& path) {
  if (registry_.remove(label, path)) stop(path);
  return success();
}

void FileMonitors::forget(const std::string& label) {
  for (const auto& path : registry_.forget(label)) stop(path);
}

void FileMonitors::stop(const std::string& path) {
  auto it = monitors_.find(path);
  if (it == monitors_.end()) return;
  g_signal_handlers_disconnect_by_data(it->second, this);
  g_file_monitor_cancel(it->second);
  g_object_unref(it->second);
  monitors_.erase(it);
}

void FileMonitors::changed(GFileMonitor* monitor, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
  // Attribute changes (a touch, a mode change) leave the text as it was; the
  // page compares versions anyway, so every other kind is passed on.
  if (event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED || event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT ||
      event == G_FILE_MONITOR_EVENT_UNMOUNTED) {
    return;
  }
  auto* self = static_cast<FileMonitors*>(data);
  // The path as it was given to `watch`, not the event's file, so a rename is also reported under
  // the name the windows know.
  const std::string path = static_cast<const char*>(g_object_get_data(G_OBJECT(monitor), "quillora-path"));
  for (const auto& label : self->registry_.watchers(path)) self->notify_(label, path);
}

}  // namespace quillora
