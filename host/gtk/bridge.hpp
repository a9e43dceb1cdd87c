#pragma once
// The command bridge between a window's page and the host.

#include <webkit2/webkit2.h>

#include <string>

namespace quillora {

class Shell;

inline constexpr const char* kBridgeHandler = "quillora";

/// Sets up the bridge for one window: the script that gives our own top frame
/// (and nothing else) the per-launch token, and the message handler.
void attach_bridge(Shell& shell, WebKitUserContentManager* manager, const std::string& label);

/// A fresh random token for this launch.
std::string new_bridge_token();

/// Delivers an event to a page through its bridge; `source` is the label of
/// the window that sent it, "" for the host.
void deliver_event(WebKitWebView* view, const std::string& event, const std::string& payload_json,
                   const std::string& source);

}  // namespace quillora
