#pragma once
// The webview shell: one shared web context, the application's windows, the
// page server and the command bridge.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include "config/app_config.hpp"
#include "core/dispatcher.hpp"
#include "core/result.hpp"
#include "gtk/gtk_executor.hpp"

namespace quillora {

struct ShellOptions {
  bool automation = false;  // allow WebDriver to drive the program
};

class Shell {
 public:
  Shell(GtkApplication* app, AppContext context, ShellOptions options);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  /// Creates the windows of the configuration. Fails with a description.
  Status build();

  /// Sends an event to the page of the window with `label`; false when there
  /// is no such window.
  bool emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload);

  /// Brings the window with `label` to the front; false when there is none.
  bool focus(const std::string& label);

  const AppContext& context() const { return context_; }
  PendingFile& pending() { return pending_; }
  GtkExecutor& executor() { return executor_; }
  const std::string& bridge_token() const { return token_; }
  WebKitWebContext* web_context() const { return web_context_; }

  /// The window's web view, or null.
  WebKitWebView* view_of(const std::string& label) const;
  /// The label of the window that holds `view`, or "".
  std::string label_of(WebKitWebView* view) const;

  /// Answers one bridge request from the window `label`.
  void dispatch(const std::string& label, Request request);

 private:
  struct Window {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
  };

  Status create_window(const WindowConfig& config);
  void forget_window(GtkWidget* window);

  GtkApplication* app_;
  AppContext context_;
  ShellOptions options_;
  PendingFile pending_;
  GtkExecutor executor_;
  std::string token_;
  WebKitWebContext* web_context_ = nullptr;
  std::map<std::string, Window> windows_;
};

}  // namespace quillora
