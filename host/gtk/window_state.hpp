#pragma once
// Remembers each window's size, position and maximized state while it lives,
// and gives a new window the geometry remembered for its label.

#include <gtk/gtk.h>

#include <filesystem>
#include <string>

#include "core/window_state.hpp"

namespace quillora {

class GeometryKeeper {
 public:
  explicit GeometryKeeper(std::filesystem::path file);
  ~GeometryKeeper();
  GeometryKeeper(const GeometryKeeper&) = delete;
  GeometryKeeper& operator=(const GeometryKeeper&) = delete;

  /// Applies the remembered geometry to a window that is not shown yet, and
  /// follows its changes from now on. Denied labels are left alone.
  void attach(GtkWindow* window, const std::string& label);

  /// Writes pending changes now.
  void flush();

 private:
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean on_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  void note(GtkWindow* window);
  void schedule_save();

  WindowStateStore store_;
  guint save_source_ = 0;
  bool dirty_ = false;
};

}  // namespace quillora
