#pragma once
// Printing a window's page through the web view's print operation.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quillora {

/// Prints the page of `view` with the system's print dialog. The page sees
/// "beforeprint" first and "afterprint" once printing ends or is cancelled.
/// In the test build a PDF file named by the environment stands in for the
/// dialog and the printer.
void print_page(WebKitWebView* view, GtkWindow* parent);

/// Makes the page's own window.print() take the same road.
void handle_page_print(WebKitWebView* view);

}  // namespace quillora
