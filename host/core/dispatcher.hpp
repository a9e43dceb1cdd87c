#pragma once
// The application's own commands: one handler that the bridge hands every
// request to, answering each exactly once with a JSON value or a failure text.

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/executor.hpp"
#include "core/file_watch.hpp"
#include "core/pending_file.hpp"
#include "core/result.hpp"

namespace quillora {

/// Answers one request exactly once; later answers are ignored. The sink is
/// the transport's, and may be called from any thread.
class Reply {
 public:
  using Sink = std::function<void(bool ok, nlohmann::json value_or_error)>;
  explicit Reply(Sink sink) : sink_(std::move(sink)) {}

  void resolve(nlohmann::json value) { finish(true, std::move(value)); }
  void reject(std::string message) { finish(false, nlohmann::json(std::move(message))); }
  bool answered() const { return done_.load(); }

 private:
  void finish(bool ok, nlohmann::json v) {
    if (done_.exchange(true)) return;
    sink_(ok, std::move(v));
  }
  Sink sink_;
  std::atomic<bool> done_{false};
};

struct Request {
  std::string name;
  nlohmann::json args;
  std::string window_label;
  std::shared_ptr<Reply> reply;
};

/// The windows, as far as the application's own commands reach them: the
/// page's side of the close handshake.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  /// Closes the window `label` now (its page has saved what it had to).
  virtual Status close_window(const std::string& label) = 0;
  /// Keeps the window `label` open after a close request (the page asks the
  /// user, or the user said no).
  virtual Status keep_window_open(const std::string& label) = 0;
  /// Runs "cut", "copy" or "paste" in the page of the window `label` as its
  /// Edit menu would: a paste reaches the page with the clipboard's content
  /// from any program, which the page's own clipboard reading does not get.
  virtual Status run_editing_command(const std::string& label, const std::string& command) = 0;
  /// The user keeps the window `label` after a close request: it stays, and
  /// a restart that asked it to close is called off.
  virtual Status refuse_window_close(const std::string& label) = 0;
};

/// What the commands reach of the host.
struct HostState {
  PendingFile& pending;
  Executor& executor;
  WindowControl* windows = nullptr;  // none without a display
  FileWatcher* files = nullptr;      // the file monitors; none without a display
};

/// Handles a request for an application command. False (and the request left
/// unanswered) when the name is not a command, compared case-sensitively.
bool command_dispatcher(const Request& request, HostState& host);

/// The names of the application's commands, in table order.
const std::vector<std::string>& command_names();

/// The failure text for a request whose name is not a command.
std::string command_not_found_text(const std::string& name);

}  // namespace quillora
