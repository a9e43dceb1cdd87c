/*
 * Holds the table of plugin commands the windows may call and judges calls against it in two
 * stages. build_permission_set turns the table into grants and scopes; decide then looks up one
 * command for a window and collects the scopes that apply; scope_admits finally tests a concrete
 * path or URL against those scopes. A Decision points into the PermissionSet it came from, so the
 * set must outlive it and stay unchanged meanwhile. Folder variables in path patterns stay
 * unexpanded in the set and are replaced at each check.
 */
#include "config/permissions.hpp"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "config/identity.hpp"

namespace quillora {
namespace {

// The initializer_list only refers to its elements. That holds for the constant table below, whose
// backing arrays live as long as it does, but a value built from a braced list and returned from a
// function would dangle.
struct PluginCommands {
  const char* plugin;
  std::initializer_list<const char*> commands;
};

// Every granted command, by plugin.
const PluginCommands kGranted[] = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
      "version", "app_version"}},
    {"dialog", {"message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs",
     {"exists", "mkdir", "open", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
      "read_text_file_lines_next", "rename", "write", "write_file", "write_text_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
      "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
      "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
      "text"}},
    {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"process", {"exit", "restart"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
      "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview",
     {"create_webview_window", "get_all_webviews", "internal_toggle_devtools", "print", "webview_position",
      "webview_size"}},
    {"window",
     {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
      "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
      "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
      "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
      "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "set_effects", "set_focus",
      "set_title", "theme", "title", "unminimize"}},
};

// Commands granted twice: by a plugin's default set and again by our own
// grants. The second grant of open_url carries the outside-application links.
const char* const kGrantedTwice[] = {"plugin:fs|exists", "plugin:fs|mkdir", "plugin:fs|read_text_file",
                                     "plugin:fs|read_text_file_lines_next"};

// Ties the scoped open_url grant to its entry in command_scopes. Both must use the same number,
// since decide silently skips an id that has no entry.
constexpr std::uint64_t kAppLinkScope = 1;

// The webview patterns stay empty, so these grants match by window label alone.
Grant window_grant(std::optional<std::uint64_t> scope = std::nullopt) {
  return Grant{true, {"main", "win-*"}, {}, scope};
}

Scope fs_scope() {
  Scope s;
  for (const char* v : {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}) {
    s.allow.push_back({"path", v});
  }
  for (const char* v : {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}) {
    s.allow.push_back({"path", v});
    s.allow.push_back({"path", std::string(v) + "/**"});
  }
  s.allow.push_back({"path", "**"});
  return s;
}

Scope url_scope(std::initializer_list<const char*> patterns) {
  Scope s;
  for (const char* p : patterns) s.allow.push_back({"url", p});
  return s;
}

bool any_match(const std::vector<std::string>& patterns, std::string_view text) {
  for (const auto& p : patterns) {
    if (glob_match(p, text)) return true;
  }
  return false;
}

// URLs use the plain glob, where "*" also runs across "/"; paths use the stricter path glob after
// their variable is expanded. An entry whose variable cannot be expanded matches nothing.
bool entry_matches(const ScopeEntry& e, std::string_view kind, std::string_view value, const ScopeFolders& folders) {
  if (e.kind != kind) return false;
  if (kind != "path") return glob_match(e.pattern, value);
  auto pattern = expand_path_pattern(e.pattern, folders);
  return pattern && path_glob_match(*pattern, value);
}

bool entries_match(const std::vector<ScopeEntry>& entries, std::string_view kind, std::string_view value,
                   const ScopeFolders& folders) {
  for (const auto& e : entries) {
    if (entry_matches(e, kind, value, folders)) return true;
  }
  return false;
}

// A variable that is unset, empty or relative is ignored in favour of the folder below HOME. If
// HOME is not absolute either, the result is empty, which callers treat as "no such folder".
std::string env_folder(const char* variable, const char* fallback_below_home) {
  if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/" + fallback_below_home;
}

}  // namespace

PermissionSet build_permission_set() {
  PermissionSet set;
  for (const auto& group : kGranted) {
    for (const char* command : group.commands) {
      // Appending rather than assigning lets one command hold several grants, which the two steps
      // after this loop rely on.
      set.allowed["plugin:" + std::string(group.plugin) + "|" + command].push_back(window_grant());
    }
  }
  for (const char* key : kGrantedTwice) set.allowed[key].push_back(window_grant());
  set.allowed["plugin:opener|open_url"].push_back(window_grant(kAppLinkScope));

  set.command_scopes[kAppLinkScope] =
      url_scope({"obsidian://*", "vscode://*", "notion://*", "zotero://*", "logseq://*"});
  // Global scopes are keyed by the bare plugin name, exactly as decide cuts it out of the command
  // key.
  set.global_scopes["fs"] = fs_scope();
  set.global_scopes["opener"] = url_scope({"mailto:*", "tel:*", "http://*", "https://*"});
  // Local files open in their default application (never programs: the
  // opener refuses those by what they are, whatever the scope says).
  set.global_scopes["opener"].allow.push_back({"path", "/**"});
  set.catalogues = {"core",          "core:app",  "core:event",     "core:image", "core:menu", "core:path",
                    "core:resources", "core:tray", "core:webview",  "core:window", "dialog",    "fs",
                    "opener",        "process",   "updater",        "window-state"};
  return set;
}

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtracking point per "*".
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    // The star is tested before the literal comparison; otherwise a "*" in the text would use up
    // the pattern's star as an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching resumes behind it. For
      // "*ab" on "aab", the "b" fails against the second "a", so the star takes the first "a" and
      // "ab" then fits. Earlier stars need no retry, as their shortest match leaves the most text
      // for the rest.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars may match nothing, so "win-*" accepts "win-"; any other leftover pattern is a
  // failure.
  return p == pattern.size();
}

// Starts from a refusal and returns it for an unknown command, a matching denial or the lack of a
// matching grant. Scopes are only gathered here; the caller still has to pass the actual path or
// URL to scope_admits.
Decision decide(const PermissionSet& set, std::string_view command_key, std::string_view window_label,
                std::string_view webview_label, bool local_origin) {
  Decision d;
  const std::string key(command_key);
  auto grants = set.allowed.find(key);
  if (grants == set.allowed.end()) return d;
  auto matches = [&](const Grant& g) {
    if (g.local_only && !local_origin) return false;
    return any_match(g.windows, window_label) || any_match(g.webviews, webview_label);
  };
  // Denials are checked before grants, so one matching denial wins however many grants there are.
  if (auto denied = set.denied.find(key); denied != set.denied.end()) {
    for (const auto& g : denied->second) {
      if (matches(g)) return d;
    }
  }
  // The loop does not stop at the first match, because a later grant may carry a scope the first
  // one lacks, as with open_url.
  for (const auto& g : grants->second) {
    if (!matches(g)) continue;
    d.allowed = true;
    if (g.scope_id) {
      if (auto s = set.command_scopes.find(*g.scope_id); s != set.command_scopes.end()) {
        d.command_scopes.push_back(&s->second);
      }
    }
  }
  if (!d.allowed) return d;
  auto bar = key.find('|');
  // Skips the 7 characters of "plugin:" and stops before the bar: in "plugin:fs|exists" the bar is
  // at 9, so 2 characters, "fs", remain. Keys in the allowed map must therefore start with that
  // prefix.
  std::string plugin = key.substr(7, bar == std::string::npos ? std::string::npos : bar - 7);
  if (auto g = set.global_scopes.find(plugin); g != set.global_scopes.end()) d.global_scope = &g->second;
  return d;
}

bool path_glob_match(std::string_view pattern, std::string_view path) {
  // Dynamic programming over the pattern from its end: `next[j]` tells
  // whether the rest of the pattern matches path[j..]. Linear in the product
  // of the lengths, whatever the stars.
  const std::size_t n = path.size();
  std::vector<char> next(n + 1, 0), cur(n + 1, 0);
  // With no pattern left, only the empty end of the path matches.
  next[n] = 1;
  std::size_t p = pattern.size();
  while (p > 0) {
    std::size_t start = p - 1;
    bool star = pattern[start] == '*';
    bool crosses = false;
    // Stars are paired from the right, so "**" is taken as one token that may cross "/".
    if (star && start > 0 && pattern[start - 1] == '*') {
      --start;
      crosses = true;
    }
    if (!star) {
      for (std::size_t j = 0; j <= n; ++j) cur[j] = j < n && path[j] == pattern[start] && next[j + 1];
    } else {
      cur[n] = next[n];
      for (std::size_t j = n; j-- > 0;) {
        cur[j] = next[j] || ((crosses || path[j] != '/') && cur[j + 1]);
      }
    }
    // The old row can be reused without clearing, because each round overwrites all n + 1 cells.
    std::swap(cur, next);
    p = start;
  }
  return next[0];
}

ScopeFolders scope_folders() {
  const std::string id(identity::kIdentifier);
  // An empty base stays empty instead of becoming "/" plus the identifier, so expand_path_pattern
  // can still see that the folder is missing.
  auto below = [&](const std::string& base) { return base.empty() ? base : base + "/" + id; };
  ScopeFolders f;
  f.config = below(env_folder("XDG_CONFIG_HOME", ".config"));
  f.data = below(env_folder("XDG_DATA_HOME", ".local/share"));
  f.local_data = f.data;
  f.cache = below(env_folder("XDG_CACHE_HOME", ".cache"));
  f.log = f.data.empty() ? f.data : f.data + "/logs";
  return f;
}

std::optional<std::string> expand_path_pattern(std::string_view pattern, const ScopeFolders& folders) {
  if (pattern.empty() || pattern[0] != '$') return std::string(pattern);
  // Longest names first: "$APPLOCALDATA" must not read as "$APPLOG…".
  const std::pair<const char*, const std::string*> variables[] = {
      {"$APPLOCALDATA", &folders.local_data}, {"$APPCONFIG", &folders.config}, {"$APPCACHE", &folders.cache},
      {"$APPDATA", &folders.data},            {"$APPLOG", &folders.log}};
  for (const auto& [name, folder] : variables) {
    std::string_view n(name);
    if (pattern.substr(0, n.size()) != n) continue;
    std::string_view rest = pattern.substr(n.size());
    // The name must end here or be followed by "/", so "$APPDATAX" is not read as "$APPDATA" plus
    // "X" and ends up as unknown.
    if (!rest.empty() && rest[0] != '/') continue;
    if (folder->empty()) return std::nullopt;
    return *folder + std::string(rest);
  }
  return std::nullopt;
}

// Accepts the same labels as the patterns in window_grant; change both together.
bool is_application_window(std::string_view label) {
  return label == "main" || label.substr(0, 4) == "win-";
}

// Reads the environment again on each call; use the other overload to supply the folders.
bool scope_admits(const Decision& decision, std::string_view kind, std::string_view value) {
  return scope_admits(decision, kind, value, scope_folders());
}

bool scope_admits(const Decision& decision, std::string_view kind, std::string_view value,
                  const ScopeFolders& folders) {
  if (!decision.allowed) return false;
  // Declared outside the block because value becomes a view of it and is read until the end of the
  // function.
  std::string normalised;
  if (kind == "path") {
    // Only absolute paths, judged without "." and ".." so that a path cannot
    // walk out of an allowed folder.
    std::filesystem::path p{std::string(value)};
    if (!p.is_absolute()) return false;
    normalised = p.lexically_normal().string();
    value = normalised;
  }
  bool allowed = false;
  // Returns false only when a deny entry matches. An allow match merely sets the flag, so a deny
  // in a later scope still overrides it. A missing global scope has no say, and if no scope allows
  // the value, the answer stays false.
  auto consider = [&](const Scope* s) {
    if (!s) return true;
    if (entries_match(s->deny, kind, value, folders)) return false;
    if (entries_match(s->allow, kind, value, folders)) allowed = true;
    return true;
  };
  if (!consider(decision.global_scope)) return false;
  for (const Scope* s : decision.command_scopes) {
    if (!consider(s)) return false;
  }
  return allowed;
}

}  // namespace quillora
