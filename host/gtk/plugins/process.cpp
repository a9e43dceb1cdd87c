// "plugin:process|restart" {} → null: every window is asked to close, as its
// close button would; once every page has agreed, all close and the program
// starts again. Rejects "restart cancelled" when a window's user keeps it.

#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"

namespace quillora {

bool serve_process(PluginCall& call) {
  if (call.command != "restart") return false;
  call.shell.request_restart(call.reply);
  return true;
}

}  // namespace quillora
