/*
 * Applies the geometry stored for a window's label, then follows the window's signals to keep the
 * stored record current. The handlers lead to note(), which hands the window's present state to
 * the store and, when the store accepts it, marks the keeper dirty and starts a timer. The timer
 * or the destructor calls flush(), which writes the store if it is dirty. Handlers and timer hold
 * a plain pointer to the keeper.
 */
#include "gtk/window_state.hpp"

#include <cstdio>

namespace quillora {
namespace {

// Moving or resizing a window sends many events; the file is written once
// they have settled.
constexpr guint kSaveDelayMs = 250;

const char* label_of(GtkWidget* widget) {
  return static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "quillora-label"));
}

}  // namespace

GeometryKeeper::GeometryKeeper(std::filesystem::path file) : store_(std::move(file)) {}

GeometryKeeper::~GeometryKeeper() { flush(); }

void GeometryKeeper::attach(GtkWindow* window, const std::string& label) {
  if (!remembers_window(label)) return;
  if (auto g = store_.restore(label)) {
    gtk_window_set_default_size(window, g->width, g->height);
    gtk_window_move(window, g->x, g->y);
    if (g->maximized) gtk_window_maximize(window);
  }
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
  // A window that is never moved or resized is noted when it shows and when it goes.
  g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<GeometryKeeper*>(self)->note(GTK_WINDOW(w));
                     return FALSE;
                   }),
                   this);
  g_signal_connect(window, "unmap", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     static_cast<GeometryKeeper*>(self)->note(GTK_WINDOW(w));
                   }),
                   this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_state), this);
}

void GeometryKeeper::note(GtkWindow* window) {
  const char* label = label_of(GTK_WIDGET(window));
  if (!label) return;
  // Starts from the stored record, so that a maximized window, whose size and position are not
  // read below, keeps its earlier normal ones.
  WindowGeometry g = store_.restore(label).value_or(WindowGeometry{});
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  g.maximized = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED);
  if (!g.maximized) {
    // The size and place to come back to: never the maximized ones.
    gtk_window_get_size(window, &g.width, &g.height);
    gtk_window_get_position(window, &g.x, &g.y);
  }
  if (store_.remember(label, g)) {
    dirty_ = true;
    schedule_save();
  }
}

gboolean GeometryKeeper::on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer self) {
  static_cast<GeometryKeeper*>(self)->note(GTK_WINDOW(widget));
  return FALSE;
}

gboolean GeometryKeeper::on_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self) {
  if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) static_cast<GeometryKeeper*>(self)->note(GTK_WINDOW(widget));
  return FALSE;
}

void GeometryKeeper::schedule_save() {
  // A running timer is not restarted: changes at 0, 100 and 200 ms share one write at about 250
  // ms.
  if (save_source_) return;
  save_source_ = g_timeout_add(kSaveDelayMs, +[](gpointer self) -> gboolean {
    auto* keeper = static_cast<GeometryKeeper*>(self);
    // The id is cleared first so that flush() does not remove the source now running; the return
    // value does that.
    keeper->save_source_ = 0;
    keeper->flush();
    return G_SOURCE_REMOVE;
  }, this);
}

void GeometryKeeper::flush() {
  if (save_source_) {
    g_source_remove(save_source_);
    save_source_ = 0;
  }
  if (!dirty_) return;
  dirty_ = false;
  if (auto saved = store_.save(); !saved.ok()) {
    std::fprintf(stderr, "failed to save the window geometry: %s\n", saved.error().c_str());
  }
}

}  // namespace quillora
