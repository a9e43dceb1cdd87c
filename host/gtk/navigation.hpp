#pragma once
// What a window's web view may do on its own: where it may navigate, which
// windows it may open, which permissions its page gets, where downloads go.

#include <webkit2/webkit2.h>

#include <string_view>

namespace quillora {

class Shell;

/// True for addresses of our own pages.
bool is_own_page(std::string_view uri);

/// Settings and policies of one window's view: it never leaves our own pages
/// and never opens a view by itself; links out go to the system when the
/// opener's scope admits them; only our own page may use the clipboard.
void configure_page(Shell& shell, WebKitWebView* view);

/// Downloads started by our own pages go where the save dialog says; all
/// others are cancelled.
void guard_downloads(Shell& shell);

}  // namespace quillora
