#pragma once
// Files that reach the running program from outside: the system's request to
// open documents (here: the first launch's file arguments) and the command
// line of a later launch, which the single-instance mechanism hands over.

#include <string>
#include <vector>

namespace quillora {

class Shell;

/// An open-documents request with its files as local paths, in order: the
/// first is sent as "open-file" to "main" when its page listens, and is kept
/// among the pending files otherwise.
void handle_run_event(Shell& shell, const std::vector<std::string>& paths);

/// A later launch's arguments and working folder: its file (made absolute
/// against that folder) goes as "open-file" to "main", or, when "main" is
/// closed, to the window focused last; that window is brought to the front.
/// When that page does not listen yet, the file waits among the pending files
/// for the next page that starts.
/// `startup_id` is the launcher's startup notification id, if any.
void on_second_instance(Shell& shell, const std::vector<std::string>& args, const std::string& cwd,
                        const std::string& startup_id = "");

}  // namespace quillora
