#pragma once
// The system's file and message dialogs, shown without blocking the event
// loop; each answers once through its callback. In the test build a scripted
// answer (see test_hooks.hpp) stands in for the user.

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace quillora {

using DialogAnswer = std::function<void(nlohmann::json)>;

/// Open dialog. Options: title, multiple, directory, defaultPath, filters
/// [{name, extensions}]. Answers a path, a list of paths (multiple), or null.
void ask_open(GtkWindow* parent, const nlohmann::json& options, DialogAnswer done);

/// Save dialog. Options: title, defaultPath (a name or a path), filters.
/// Answers the chosen path or null; replacing a file is confirmed first.
void ask_save(GtkWindow* parent, const nlohmann::json& options, DialogAnswer done);

/// Message box. Options: message, title, kind ("info", "warning", "error"),
/// buttons ("Ok", "OkCancel", "YesNo"). Answers the button: "Ok", "Cancel",
/// "Yes" or "No"; a box closed otherwise answers "Cancel" or "No".
void ask_message(GtkWindow* parent, const nlohmann::json& options, DialogAnswer done);

}  // namespace quillora
