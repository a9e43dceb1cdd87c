#pragma once
// Which plugin commands the application's windows may call, and within which
// scopes. Fixed when the program is built; read-only afterwards.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

struct ScopeEntry {
  std::string kind;     // "path" or "url"
  std::string pattern;  // a glob
};

struct Scope {
  std::vector<ScopeEntry> allow;
  std::vector<ScopeEntry> deny;
};

struct Grant {
  bool local_only = true;                 // only our own pages may call
  std::vector<std::string> windows;       // globs on the window label
  std::vector<std::string> webviews;      // globs on the webview label
  std::optional<std::uint64_t> scope_id;  // a command scope
};

struct PermissionSet {
  std::map<std::string, std::vector<Grant>> allowed;  // "plugin:fs|exists" → grants
  std::map<std::string, std::vector<Grant>> denied;
  std::map<std::uint64_t, Scope> command_scopes;
  std::map<std::string, Scope> global_scopes;  // by plugin name
  std::vector<std::string> catalogues;         // plugin permission catalogues
};

struct Decision {
  bool allowed = false;
  std::vector<const Scope*> command_scopes;  // of the matching grants
  const Scope* global_scope = nullptr;       // of the command's plugin
};

/// The set granted to the windows "main" and "win-*".
PermissionSet build_permission_set();

/// Whole-text glob: "*" is any run of characters, everything else itself.
bool glob_match(std::string_view pattern, std::string_view text);

/// Decides one plugin call from a page of the given origin kind and window.
Decision decide(const PermissionSet& set, std::string_view command_key, std::string_view window_label,
                std::string_view webview_label, bool local_origin);

/// Glob on a path: "**" is any run of characters, "*" any run without "/",
/// everything else itself (case-sensitive).
bool path_glob_match(std::string_view pattern, std::string_view path);

/// The application's own folders that path patterns name with "$APPCONFIG",
/// "$APPDATA", "$APPLOCALDATA", "$APPCACHE" and "$APPLOG".
struct ScopeFolders {
  std::string config, data, local_data, cache, log;
};

/// The folders of this user, from the XDG variables and the home folder, each
/// named after the application's identifier; empty texts when there is no home.
ScopeFolders scope_folders();

/// A path pattern with its leading folder variable replaced; nothing when it
/// names a variable that is unknown or has no folder here.
std::optional<std::string> expand_path_pattern(std::string_view pattern, const ScopeFolders& folders);

/// True for the labels of the application's windows: "main" and "win-…".
bool is_application_window(std::string_view label);

/// True when `value` of `kind` ("path" or "url") passes the decision's scopes:
/// it matches an allow entry of the global or a command scope and no deny
/// entry. Paths are matched absolute and normalised.
bool scope_admits(const Decision& decision, std::string_view kind, std::string_view value,
                  const ScopeFolders& folders);
bool scope_admits(const Decision& decision, std::string_view kind, std::string_view value);

}  // namespace quillora
