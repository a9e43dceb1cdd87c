#include "gtk/print.hpp"

#include <cstdio>

#include "gtk/test_hooks.hpp"

namespace quillora {
namespace {

// WebKit tells the page "beforeprint" and "afterprint" around the printing
// itself; a dialog cancelled before printing began has to say it ended.
void tell_page_printing_ended(WebKitWebView* view) {
  webkit_web_view_evaluate_javascript(view, "window.dispatchEvent(new Event('afterprint'));", -1, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

// Runs the operation; false when nothing was printed (the dialog was cancelled).
// A failed operation tells the page too, or it would wait for an end that
// never comes.
bool run(WebKitPrintOperation* op, WebKitWebView* view, GtkWindow* parent) {
  g_signal_connect(op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                     std::fprintf(stderr, "printing failed: %s\n", error ? error->message : "");
                     tell_page_printing_ended(WEBKIT_WEB_VIEW(data));
                   }),
                   view);
  if (auto pdf = test_hooks::path(test_hooks::kPrintTo)) {
    GtkPrintSettings* settings = gtk_print_settings_new();
    gchar* uri = g_filename_to_uri(pdf->c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set_printer(settings, "Print to File");
    g_free(uri);
    webkit_print_operation_set_print_settings(op, settings);
    g_object_unref(settings);
    webkit_print_operation_print(op);
    return true;
  }
  // The dialog runs its own loop until the user has chosen.
  if (webkit_print_operation_run_dialog(op, parent) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    tell_page_printing_ended(view);
    return false;
  }
  return true;
}

}  // namespace

void print_page(WebKitWebView* view, GtkWindow* parent) {
  WebKitPrintOperation* op = webkit_print_operation_new(view);
  g_object_ref(op);  // held until the checks below, even if printing ends at once
  // Ours until printing has finished.
  g_signal_connect_after(op, "finished", G_CALLBACK(+[](WebKitPrintOperation* o, gpointer) { g_object_unref(o); }),
                         nullptr);
  if (!run(op, view, parent)) g_object_unref(op);  // no "finished" will come
  g_object_unref(op);
}

void handle_page_print(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(+[](WebKitWebView* v, WebKitPrintOperation* op, gpointer) -> gboolean {
                     run(op, v, GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(v))));
                     return TRUE;
                   }),
                   nullptr);
}

}  // namespace quillora
