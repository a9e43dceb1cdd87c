// "plugin:window|…": the application's windows. Each command acts on the
// window named by "label", or on the calling window without one.
//
//   get_all_windows {}                            → the labels of the open windows
//   set_focus       {label?}                      → null
//   set_title       {label?, value}               → null
//   unminimize      {label?}                      → null
//   set_effects     {label?, effects: [names]}    → null for []; names of "mica",
//                   "acrylic", "blur", "tabbed". No system effect is drawn on
//                   this platform, so any effect is refused and [] always clears.

#include <string_view>

#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

constexpr std::string_view kEffects[] = {"mica", "acrylic", "blur", "tabbed"};

bool known_effect(const nlohmann::json& name) {
  if (!name.is_string()) return false;
  for (auto e : kEffects) {
    if (e == name.get<std::string>()) return true;
  }
  return false;
}

void set_effects(PluginCall& call, const std::string& label) {
  if (!args_ok(call, {{"effects", ArgType::Array}})) return;
  const auto& effects = call.args.at("effects");
  for (const auto& e : effects) {
    if (!known_effect(e)) return call.reply->reject("unknown window effect: " + e.dump());
  }
  // The desktop shows through a window made with an alpha channel; a window
  // created opaque cannot show any effect until the next launch.
  if (!effects.empty() && !call.shell.is_transparent(label)) {
    return call.reply->reject("the window " + label + " was not created transparent");
  }
  // GTK has no blur behind a window: accepting an effect would leave the page
  // see-through and unblurred, so the interface is told to paint it opaque.
  if (!effects.empty()) return call.reply->reject("window effects are not supported on this system");
  call.reply->resolve(nullptr);
}

}  // namespace

bool serve_window(PluginCall& call) {
  const std::string& cmd = call.command;
  if (cmd == "get_all_windows") {
    call.reply->resolve(call.shell.labels());
    return true;
  }
  if (cmd != "set_focus" && cmd != "set_title" && cmd != "unminimize" && cmd != "set_effects") return false;
  auto label = target_window(call);
  if (!label) return true;
  GtkWindow* window = call.shell.window_of(*label);
  if (cmd == "set_focus") {
    gtk_window_present(window);
  } else if (cmd == "unminimize") {
    gtk_window_deiconify(window);
  } else if (cmd == "set_title") {
    if (!args_ok(call, {{"value", ArgType::String}})) return true;
    gtk_window_set_title(window, call.args.at("value").get<std::string>().c_str());
  } else {
    set_effects(call, *label);
    return true;
  }
  call.reply->resolve(nullptr);
  return true;
}

}  // namespace quillora
