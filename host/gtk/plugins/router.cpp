#include <string_view>

#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

struct Plugin {
  std::string_view name;
  bool (*serve)(PluginCall&);
};

// The plugins this host serves. Every other granted plugin ("app", "menu",
// "tray", …) answers "not supported on this system".
constexpr Plugin kPlugins[] = {
    {"fs", serve_fs},         {"event", serve_event},   {"window", serve_window}, {"webview", serve_webview},
    {"dialog", serve_dialog}, {"opener", serve_opener}, {"process", serve_process},
    {"updater", serve_updater},
};

}  // namespace

void dispatch_plugin(Shell& shell, const std::string& label, Request request) {
  // Only our own top frame holds the bridge token, so every call that gets
  // here comes from one of the application's own pages.
  Decision decision = decide(shell.context().permissions, request.name, label, label, /*local_origin=*/true);
  if (!decision.allowed) {
    request.reply->reject(request.name + " not allowed for the window " + label);
    return;
  }
  const std::string_view key(request.name);
  const std::size_t bar = key.find('|');
  const std::string_view plugin = key.substr(7, bar - 7);
  PluginCall call{shell, label, std::string(key.substr(bar + 1)), std::move(request.args), std::move(decision),
                  request.reply};
  for (const auto& p : kPlugins) {
    if (p.name == plugin && p.serve(call)) return;
  }
  call.reply->reject(kNotSupported);
}

bool args_ok(PluginCall& call, std::initializer_list<ArgSpec> specs) {
  if (auto bad = check_args(call.command, call.args, specs)) {
    call.reply->reject(*bad);
    return false;
  }
  return true;
}

std::optional<std::string> target_window(PluginCall& call) {
  if (!args_ok(call, {{"label", ArgType::String, false}})) return std::nullopt;
  std::string label = arg_or<std::string>(call.args, "label", call.label);
  if (!call.shell.window_of(label)) {
    call.reply->reject("window not found: " + label);
    return std::nullopt;
  }
  return label;
}

}  // namespace quillora
