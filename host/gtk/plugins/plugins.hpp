#pragma once
// Plugin commands, "plugin:<plugin>|<command>": each call is checked against
// the permission set for the calling window, then served by its plugin, one
// file per plugin. A granted command that this system does not serve answers
// "not supported on this system".

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "config/permissions.hpp"
#include "core/args.hpp"
#include "core/dispatcher.hpp"

namespace quillora {

class Shell;

inline constexpr const char* kNotSupported = "not supported on this system";

struct PluginCall {
  Shell& shell;
  std::string label;    // the calling window
  std::string command;  // the part after "|"
  nlohmann::json args;
  Decision decision;    // what the permission set granted, with its scopes
  std::shared_ptr<Reply> reply;
};

/// Checks and routes one plugin request from the window `label`.
void dispatch_plugin(Shell& shell, const std::string& label, Request request);

/// False (and the call answered with the failure) when an argument breaks its spec.
bool args_ok(PluginCall& call, std::initializer_list<ArgSpec> specs);

/// The window a call acts on: its "label" argument, else the caller's own.
/// Nothing (and the call answered) when there is no such window.
std::optional<std::string> target_window(PluginCall& call);

// One per plugin; false when the plugin does not serve the command.
bool serve_fs(PluginCall& call);
bool serve_event(PluginCall& call);
bool serve_window(PluginCall& call);
bool serve_webview(PluginCall& call);
bool serve_dialog(PluginCall& call);
bool serve_opener(PluginCall& call);
bool serve_process(PluginCall& call);
bool serve_updater(PluginCall& call);

/// Ends running update downloads and removes staged packages not installed;
/// called once as the program ends.
void stop_updates();

}  // namespace quillora
