// x11-drag-source <x> <y> <uri>...: a small window at (x, y), titled "drag
// source", from which a drag carries the URIs as "text/uri-list", the way a
// file manager's does. Tests drive the pointer over it with xdotool; the
// program ends when the drag ends.

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

namespace {

std::string g_uri_list;

void on_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  gtk_selection_data_set(data, gdk_atom_intern_static_string("text/uri-list"), 8,
                         reinterpret_cast<const guchar*>(g_uri_list.data()), static_cast<gint>(g_uri_list.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    g_printerr("usage: x11-drag-source <x> <y> <uri>...\n");
    return 2;
  }
  gtk_init(nullptr, nullptr);
  for (int i = 3; i < argc; ++i) g_uri_list += std::string(argv[i]) + "\r\n";

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
  gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry target = {const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_get), nullptr);
  g_signal_connect(area, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer) { gtk_main_quit(); }),
                   nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
