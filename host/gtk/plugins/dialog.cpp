// "plugin:dialog|…": the system's dialogs, parented to the calling window.
//
//   open    {title?, multiple?, directory?, defaultPath?, filters?} → path, [paths] or null
//   save    {title?, defaultPath?, filters?}                        → path or null
//   message {message, title?, kind?, buttons?}                      → "Ok", "Cancel", "Yes" or "No"
// filters: [{name, extensions: ["md", …]}]; kind: "info", "warning", "error";
// buttons: "Ok", "OkCancel", "YesNo".

#include "gtk/dialogs.hpp"
#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

bool file_options_ok(PluginCall& call) {
  return args_ok(call, {{"title", ArgType::String, false},
                        {"multiple", ArgType::Boolean, false},
                        {"directory", ArgType::Boolean, false},
                        {"defaultPath", ArgType::String, false},
                        {"filters", ArgType::Array, false}});
}

bool message_options_ok(PluginCall& call) {
  if (!args_ok(call, {{"message", ArgType::String},
                      {"title", ArgType::String, false},
                      {"kind", ArgType::String, false},
                      {"buttons", ArgType::String, false}})) {
    return false;
  }
  const auto kind = arg_or<std::string>(call.args, "kind", "info");
  const auto buttons = arg_or<std::string>(call.args, "buttons", "Ok");
  if (kind != "info" && kind != "warning" && kind != "error") {
    call.reply->reject("invalid message kind: " + kind);
    return false;
  }
  if (buttons != "Ok" && buttons != "OkCancel" && buttons != "YesNo") {
    call.reply->reject("invalid message buttons: " + buttons);
    return false;
  }
  return true;
}

}  // namespace

bool serve_dialog(PluginCall& call) {
  const std::string& cmd = call.command;
  GtkWindow* parent = call.shell.window_of(call.label);
  auto answer = [reply = call.reply](nlohmann::json value) { reply->resolve(std::move(value)); };
  if (cmd == "open") {
    if (file_options_ok(call)) ask_open(parent, call.args, answer);
  } else if (cmd == "save") {
    if (file_options_ok(call)) ask_save(parent, call.args, answer);
  } else if (cmd == "message") {
    if (message_options_ok(call)) ask_message(parent, call.args, answer);
  } else {
    return false;
  }
  return true;
}

}  // namespace quillora
