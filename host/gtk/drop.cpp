/*
 * Turns GTK's drag signals on a web view into events for its page. One state object per view is
 * shared by the four handlers: the first motion requests the file list, the arriving data
 * announces the drag, and a drop requests the list again and ends the drag once it is there.
 * Leaves are held back until the event loop is idle, since a drop may follow. Drags that the
 * handlers don't claim pass on to the view's own handling.
 */
#include "gtk/drop.hpp"

#include <string>
#include <vector>

#include "core/intake.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

// One drag over one view, from its first motion to its drop or its end.
struct DragState {
  explicit DragState(Shell* owner) : shell(owner) {}
  Shell* shell;
  bool active = false;       // an outside drag of files is over the view
  bool asked = false;        // its file list was requested
  bool dropping = false;     // the drop is waiting for the file list
  guint leave_source = 0;    // a pending "drag-leave" (GTK reports one before every drop)
  std::vector<std::string> paths;
};

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

// The view must accept one of the offered types, and the source must offer a URI list. Atoms are
// interned, so comparing pointers in g_list_find is enough.
bool from_outside_with_files(GtkWidget* widget, GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context)) return false;  // a drag that started in this program
  return gtk_drag_dest_find_target(widget, context, nullptr) != GDK_NONE &&
         g_list_find(gdk_drag_context_list_targets(context), uri_list_atom()) != nullptr;
}

nlohmann::json position(int x, int y) { return {{"x", x}, {"y", y}}; }

void emit(DragState* s, WebKitWebView* view, const char* event, nlohmann::json payload) {
  s->shell->emit_to(s->shell->label_of(view), event, payload);
}

// The pending leave is removed before the reset, which would otherwise lose its id and let it fire
// into the next drag. The idle callback clears `leave_source` itself before it calls this, so a
// running source isn't removed twice.
void end_drag(DragState* s) {
  if (s->leave_source) g_source_remove(s->leave_source);
  *s = DragState(s->shell);
}

gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* s = static_cast<DragState*>(data);
  if (!s->active && !from_outside_with_files(widget, context)) return FALSE;
  // The pointer is moving over the view again, so the waiting leave no longer holds.
  if (s->leave_source) {
    g_source_remove(s->leave_source);
    s->leave_source = 0;
  }
  s->active = true;
  // The list is requested once per drag; later motions only report the position.
  if (!s->asked) {
    s->asked = true;
    gtk_drag_get_data(widget, context, uri_list_atom(), time);  // answered in on_data: "drag-enter"
  } else {
    emit(s, WEBKIT_WEB_VIEW(widget), "drag-over", {{"position", position(x, y)}});
  }
  // Tells the source that a copy would be accepted here; returning TRUE then keeps the view's own
  // motion handler from answering too.
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void on_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  auto* s = static_cast<DragState*>(data);
  if (!s->active) return;
  // This signal has no return value to claim it with, so the emission is stopped to keep it from
  // the view's own handler.
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // A drop is preceded by a leave; only a leave that no drop follows counts.
  if (s->leave_source) g_source_remove(s->leave_source);
  struct Pending {
    DragState* state;
    WebKitWebView* view;
  };
  // GTK emits the drop straight after its leave, before the loop is idle again, so `on_drop` can
  // still cancel this source.
  s->leave_source = g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer p) -> gboolean {
        auto* pending = static_cast<Pending*>(p);
        pending->state->leave_source = 0;
        // While a drop waits for its data the state must stay active, or `on_data` would ignore
        // the list.
        if (!pending->state->dropping) {
          emit(pending->state, pending->view, "drag-leave", nlohmann::json::object());
          end_drag(pending->state);
        }
        return G_SOURCE_REMOVE;
      },
      new Pending{s, WEBKIT_WEB_VIEW(widget)}, +[](gpointer p) { delete static_cast<Pending*>(p); });
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) {
  auto* s = static_cast<DragState*>(data);
  if (!s->active) return FALSE;
  if (s->leave_source) {
    g_source_remove(s->leave_source);
    s->leave_source = 0;
  }
  // Tells `on_data` that the next list belongs to the drop and not to the start of the drag.
  s->dropping = true;
  gtk_drag_get_data(widget, context, uri_list_atom(), time);  // answered in on_data: "drag-drop"
  return TRUE;
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* selection, guint, guint time,
             gpointer data) {
  auto* s = static_cast<DragState*>(data);
  if (!s->active) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  const guchar* bytes = gtk_selection_data_get_data(selection);
  const gint length = gtk_selection_data_get_length(selection);
  // The length is negative when the transfer failed. The paths from an earlier request are then
  // kept, so a drop can still report them.
  if (bytes && length > 0) s->paths = parse_uri_list(std::string(reinterpret_cast<const char*>(bytes), length));
  auto* view = WEBKIT_WEB_VIEW(widget);
  if (s->dropping) {
    emit(s, view, "drag-drop", {{"paths", s->paths}, {"position", position(x, y)}});
    // Success is reported only when there are paths; the FALSE after it tells the source not to
    // delete its files.
    gtk_drag_finish(context, !s->paths.empty(), FALSE, time);
    end_drag(s);
  } else {
    emit(s, view, "drag-enter", {{"paths", s->paths}, {"position", position(x, y)}});
  }
}

}  // namespace

// Call this once per view: a second call would replace the stored state and free the one that the
// first handlers still use. The state is freed with the view, after any pending leave, which
// points to both, has been removed.
void route_file_drops(Shell& shell, WebKitWebView* view) {
  auto* state = new DragState(&shell);
  g_object_set_data_full(G_OBJECT(view), "quillora-drag", state, +[](gpointer p) {
    auto* s = static_cast<DragState*>(p);
    if (s->leave_source) g_source_remove(s->leave_source);
    delete s;
  });
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), state);
}

}  // namespace quillora
