// "plugin:opener|…": addresses and files handed to the system.
//
//   open_url  {url}  → null; only addresses the call's scopes admit
//   open_path {path} → null; a local file or folder in its default
//             application, never a program, script or desktop entry

#include <cstdio>

#include "core/opener_policy.hpp"
#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"
#include "gtk/system_open.hpp"

namespace quillora {

bool serve_opener(PluginCall& call) {
  const std::string& cmd = call.command;
  GtkWindow* parent = call.shell.window_of(call.label);
  Status opened = success();
  if (cmd == "open_url") {
    if (!args_ok(call, {{"url", ArgType::String}})) return true;
    const auto url = call.args.at("url").get<std::string>();
    if (!scope_admits(call.decision, "url", url)) {
      call.reply->reject("not allowed to open url " + url);
      return true;
    }
    opened = open_uri_with_system(url, parent);
  } else if (cmd == "open_path") {
    if (!args_ok(call, {{"path", ArgType::String}})) return true;
    const auto path = call.args.at("path").get<std::string>();
    if (!scope_admits(call.decision, "path", path)) {
      call.reply->reject("not allowed to open path " + path);
      return true;
    }
    if (auto refusal = refuse_to_open(path)) {
      std::fprintf(stderr, "open_path: %s\n", refusal->c_str());
      call.reply->reject(*refusal);
      return true;
    }
    opened = open_path_with_system(path, parent);
  } else {
    return false;
  }
  if (opened.ok()) {
    call.reply->resolve(nullptr);
  } else {
    call.reply->reject(opened.error());
  }
  return true;
}

}  // namespace quillora
