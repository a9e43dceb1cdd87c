// "plugin:process|restart" {} → null: every window is asked to close, as its
// close button would, and once all are gone the program starts again.

#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"

namespace quillora {

bool serve_process(PluginCall& call) {
  if (call.command != "restart") return false;
  call.reply->resolve(nullptr);
  auto* shell = &call.shell;
  g_idle_add(+[](gpointer data) -> gboolean {
    static_cast<Shell*>(data)->request_restart();
    return G_SOURCE_REMOVE;
  }, shell);
  return true;
}

}  // namespace quillora
