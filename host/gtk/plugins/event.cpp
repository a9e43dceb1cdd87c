// "plugin:event|…": events between windows. The host stamps every event with
// the label of the window that sent it; a page cannot claim another's.
//
//   emit     {event, payload?}          → null, to every window
//   emit_to  {target, event, payload?}  → null, to the window `target` (none: nothing)
//   listen   {event, handler: number}   → the handler id
//   unlisten {event, handler: number}   → null

#include "core/events.hpp"
#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

bool event_name_ok(PluginCall& call) {
  if (!args_ok(call, {{"event", ArgType::String}})) return false;
  const std::string name = call.args.at("event").get<std::string>();
  if (valid_event_name(name)) return true;
  call.reply->reject("invalid event name: " + name);
  return false;
}

nlohmann::json payload_of(const PluginCall& call) { return arg_or(call.args, "payload", nlohmann::json(nullptr)); }

}  // namespace

bool serve_event(PluginCall& call) {
  const std::string& cmd = call.command;
  if (cmd == "emit") {
    if (!event_name_ok(call)) return true;
    call.shell.emit_all(call.args.at("event").get<std::string>(), payload_of(call), call.label);
    call.reply->resolve(nullptr);
  } else if (cmd == "emit_to") {
    if (!args_ok(call, {{"target", ArgType::String}}) || !event_name_ok(call)) return true;
    call.shell.emit_to(call.args.at("target").get<std::string>(), call.args.at("event").get<std::string>(),
                       payload_of(call), call.label);
    call.reply->resolve(nullptr);
  } else if (cmd == "listen" || cmd == "unlisten") {
    if (!event_name_ok(call) || !args_ok(call, {{"handler", ArgType::Number}})) return true;
    if (!call.args.at("handler").is_number_integer()) {
      call.reply->reject("invalid args `handler` for command `" + cmd + "`: expected an integer");
      return true;
    }
    const auto event = call.args.at("event").get<std::string>();
    const auto id = call.args.at("handler").get<std::int64_t>();
    if (cmd == "listen") {
      call.shell.events().listen(call.label, event, id);
      call.reply->resolve(id);
    } else {
      call.shell.events().unlisten(call.label, event, id);
      call.reply->resolve(nullptr);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace quillora
