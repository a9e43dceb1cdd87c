#pragma once
// The webview shell: one shared web context, the application's windows, the
// page server, the command bridge, events between host and pages, and the
// life of each window from creation to its close handshake.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "core/close_handshake.hpp"
#include "core/dispatcher.hpp"
#include "core/events.hpp"
#include "core/file_tickets.hpp"
#include "core/fs_plugin.hpp"
#include "core/focus_history.hpp"
#include "core/restart_vote.hpp"
#include "core/result.hpp"
#include "gtk/file_monitor.hpp"
#include "gtk/gtk_executor.hpp"

namespace quillora {

class GeometryKeeper;

struct ShellOptions {
  bool automation = false;        // allow WebDriver to drive the program
  bool remember_geometry = false; // the remember-geometry marker existed at launch
};

class Shell : public WindowControl {
 public:
  Shell(GtkApplication* app, AppContext context, ShellOptions options);
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  /// Creates the windows of the configuration. Fails with a description.
  Status build();

  /// Creates one window and loads its page; a label in use is refused.
  Status create_window(const WindowConfig& config);

  /// Sends an event to the page of the window `label`, stamped with the
  /// label of the window that sent it ("" for the host); false when there is
  /// no such window.
  bool emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload,
               const std::string& source = "");
  /// Sends an event to every window's page.
  void emit_all(const std::string& event, const nlohmann::json& payload, const std::string& source = "");

  /// Brings the window with `label` to the front, with the launcher's startup
  /// id when there is one; false when there is no such window.
  bool focus(const std::string& label, const std::string& startup_id = "");

  /// The close button's path: asks the page first when it takes close requests.
  void request_close(const std::string& label);
  /// Asks every window to close; once every page has agreed, all close
  /// together and the program is executed again. `reply` is answered then,
  /// or rejected "restart cancelled" when a window's user keeps it.
  void request_restart(std::shared_ptr<Reply> reply);
  bool restart_requested() const { return restart_requested_; }

  // WindowControl: the application commands of the close handshake.
  Status close_window(const std::string& label) override;
  Status run_editing_command(const std::string& label, const std::string& command) override;
  Status keep_window_open(const std::string& label) override;
  Status refuse_window_close(const std::string& label) override;

  const AppContext& context() const { return context_; }
  PendingFile& pending() { return pending_; }
  GtkExecutor& executor() { return executor_; }
  EventRegistry& events() { return events_; }
  FocusHistory& focus_history() { return focus_history_; }
  /// The file reads waiting for their page to fetch them, and the writes
  /// waiting for their bytes.
  FileTickets& file_tickets() { return file_tickets_; }
  WriteTickets& write_tickets() { return write_tickets_; }
  const std::string& bridge_token() const { return token_; }
  WebKitWebContext* web_context() const { return web_context_; }
  bool automation() const { return options_.automation; }

  /// The labels of the open windows, in label order.
  std::vector<std::string> labels() const;
  /// The window's web view, or null.
  WebKitWebView* view_of(const std::string& label) const;
  /// The window's top-level widget, or null.
  GtkWindow* window_of(const std::string& label) const;
  /// True when the window was created with an RGBA visual.
  bool is_transparent(const std::string& label) const;
  /// The label of the window that holds `view`, or "".
  std::string label_of(WebKitWebView* view) const;

  /// Answers one bridge request from the window `label`.
  void dispatch(const std::string& label, Request request);

 private:
  struct Window {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    bool transparent = false;
  };

  void destroy_window(const std::string& label);
  void destroy_window_later(const std::string& label);
  void settle_restart(RestartVote::Outcome outcome);
  void close_request_timed_out(const std::string& label, std::uint64_t ticket);
  void window_gone(GtkWidget* window);
  void page_reset(WebKitWebView* view);

  GtkApplication* app_;
  AppContext context_;
  ShellOptions options_;
  PendingFile pending_;
  GtkExecutor executor_;
  std::string token_;
  WebKitWebContext* web_context_ = nullptr;
  std::map<std::string, Window> windows_;
  EventRegistry events_;
  FocusHistory focus_history_;
  CloseHandshake closing_;
  std::map<std::string, guint> close_timers_;  // the pending wait for each page's answer
  std::unique_ptr<GeometryKeeper> geometry_;
  FileMonitors file_monitors_;
  FileTickets file_tickets_;
  WriteTickets write_tickets_;
  bool restart_requested_ = false;
  RestartVote restart_vote_;
  std::shared_ptr<Reply> restart_reply_;
};

}  // namespace quillora
