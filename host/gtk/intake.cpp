#include "gtk/intake.hpp"

#include <optional>

#include "core/intake.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

constexpr const char* kOpenFileEvent = "open-file";

// A file goes to the page of `target` when that page listens for files, and
// otherwise waits among the pending files for the next page to start. Never
// both: a page takes each file once, whichever way it came.
void hand_over(Shell& shell, const std::optional<std::string>& target, const std::string& path) {
  if (target && shell.events().listens(*target, kOpenFileEvent)) {
    shell.emit_to(*target, kOpenFileEvent, path);
  } else {
    shell.pending().add(path);
  }
}

}  // namespace

void handle_run_event(Shell& shell, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  hand_over(shell, std::string("main"), paths.front());
}

void on_second_instance(Shell& shell, const std::vector<std::string>& args, const std::string& cwd,
                        const std::string& startup_id) {
  auto target = shell.focus_history().open_file_target();
  if (auto arg = first_file_arg(args)) {
    // No page listens yet (or no window is open): the next page to start
    // takes the file, so it is never lost.
    hand_over(shell, target, resolve_file_arg(*arg, cwd));
  }
  if (target) shell.focus(*target, startup_id);
}

}  // namespace quillora
