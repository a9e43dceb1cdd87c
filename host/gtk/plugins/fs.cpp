// "plugin:fs|…": the display-free file commands, within the call's path scope.

#include "core/fs_plugin.hpp"
#include "gtk/plugins/plugins.hpp"
#include "gtk/scheme.hpp"
#include "gtk/shell.hpp"

namespace quillora {

bool serve_fs(PluginCall& call) {
  const Decision& decision = call.decision;
  const PathScope admits = [&decision](std::string_view path) { return scope_admits(decision, "path", path); };
  // A read by ticket: the checks here, the read itself on a worker, so that
  // neither the interface thread nor the page waits on a large file.
  if (auto target = ticket_read_target(call.command, call.args, admits)) {
    if (!target->ok()) {
      call.reply->reject(target->error());
      return true;
    }
    call.shell.executor().run_background([path = target->value(), tickets = &call.shell.file_tickets(),
                                          owner = call.label, reply = call.reply] {
      auto answer = read_into_ticket(path, *tickets, owner, kAppOrigin);
      if (answer.ok()) {
        reply->resolve(answer.value());
      } else {
        reply->reject(answer.error());
      }
    });
    return true;
  }
  // A write by ticket: the checks here; the bytes come to the ticket's
  // address, and are written on a worker (gtk/scheme.cpp).
  if (auto target = ticket_write_target(call.command, call.args, admits)) {
    if (!target->ok()) {
      call.reply->reject(target->error());
      return true;
    }
    const std::string name = call.shell.write_tickets().issue(call.label, target->value());
    call.reply->resolve({{"url", std::string(kAppOrigin) + std::string(kWriteTicketPathPrefix) + name}});
    return true;
  }
  auto outcome = run_fs_command(call.command, call.args, admits);
  if (!outcome) return false;
  if (outcome->ok()) {
    call.reply->resolve(outcome->value());
  } else {
    call.reply->reject(outcome->error());
  }
  return true;
}

}  // namespace quillora
