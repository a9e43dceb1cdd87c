/*
 * Hands a URI to the desktop's default handler through GIO; a local path is first turned into a
 * file URI and then takes the same route, so both share the test log and the way errors are
 * returned.
 */
#include "gtk/system_open.hpp"

#include "gtk/test_hooks.hpp"

namespace quillora {

Status open_uri_with_system(const std::string& uri, GtkWindow* parent) {
  if (test_hooks::log(test_hooks::kOpenerLog, {{"uri", uri}})) return success();
  GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(
      parent ? gtk_widget_get_display(GTK_WIDGET(parent)) : gdk_display_get_default());
  GError* error = nullptr;
  gboolean ok = g_app_info_launch_default_for_uri(uri.c_str(), G_APP_LAUNCH_CONTEXT(launch), &error);
  g_object_unref(launch);
  if (ok) return success();
  std::string message = error ? error->message : "no application can open " + uri;
  g_clear_error(&error);
  return fail(message);
}

Status open_path_with_system(const std::string& path, GtkWindow* parent) {
  GError* error = nullptr;
  // g_filename_to_uri accepts only absolute paths, so a relative one ends here with its message.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    std::string message = error ? error->message : "invalid path";
    g_clear_error(&error);
    return fail(message);
  }
  Status opened = open_uri_with_system(uri, parent);
  g_free(uri);
  return opened;
}

}  // namespace quillora
