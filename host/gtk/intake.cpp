#include "gtk/intake.hpp"

#include "core/intake.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

constexpr const char* kOpenFileEvent = "open-file";

}  // namespace

void handle_run_event(Shell& shell, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  const std::string& path = paths.front();
  shell.pending().replace(path);
  // Before the page listens the event is lost; the pending file keeps the path.
  shell.emit_to("main", kOpenFileEvent, path);
}

void on_second_instance(Shell& shell, const std::vector<std::string>& args, const std::string& cwd,
                        const std::string& startup_id) {
  auto target = shell.focus_history().open_file_target();
  if (auto arg = first_file_arg(args)) {
    const std::string path = resolve_file_arg(*arg, cwd);
    if (target && shell.events().listens(*target, kOpenFileEvent)) {
      shell.emit_to(*target, kOpenFileEvent, path);
    } else {
      // No page listens yet (or no window is open): the next page to start
      // takes the file, so it is never lost.
      shell.pending().replace(path);
    }
  }
  if (target) shell.focus(*target, startup_id);
}

}  // namespace quillora
