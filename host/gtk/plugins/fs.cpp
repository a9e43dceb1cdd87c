// "plugin:fs|…": the display-free file commands, within the call's path scope.

#include "core/fs_plugin.hpp"
#include "gtk/plugins/plugins.hpp"

namespace quillora {

bool serve_fs(PluginCall& call) {
  const Decision& decision = call.decision;
  auto outcome = run_fs_command(call.command, call.args,
                                [&decision](std::string_view path) { return scope_admits(decision, "path", path); });
  if (!outcome) return false;
  if (outcome->ok()) {
    call.reply->resolve(outcome->value());
  } else {
    call.reply->reject(outcome->error());
  }
  return true;
}

}  // namespace quillora
