#include "config/permissions.hpp"

#include <initializer_list>

namespace quillora {
namespace {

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

constexpr std::uint64_t kAppLinkScope = 1;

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

bool entries_match(const std::vector<ScopeEntry>& entries, std::string_view kind, std::string_view value) {
  for (const auto& e : entries) {
    if (e.kind == kind && glob_match(e.pattern, value)) return true;
  }
  return false;
}

}  // namespace

PermissionSet build_permission_set() {
  PermissionSet set;
  for (const auto& group : kGranted) {
    for (const char* command : group.commands) {
      set.allowed["plugin:" + std::string(group.plugin) + "|" + command].push_back(window_grant());
    }
  }
  for (const char* key : kGrantedTwice) set.allowed[key].push_back(window_grant());
  set.allowed["plugin:opener|open_url"].push_back(window_grant(kAppLinkScope));

  set.command_scopes[kAppLinkScope] =
      url_scope({"obsidian://*", "vscode://*", "notion://*", "zotero://*", "logseq://*"});
  set.global_scopes["fs"] = fs_scope();
  set.global_scopes["opener"] = url_scope({"mailto:*", "tel:*", "http://*", "https://*"});
  set.catalogues = {"core",          "core:app",  "core:event",     "core:image", "core:menu", "core:path",
                    "core:resources", "core:tray", "core:webview",  "core:window", "dialog",    "fs",
                    "opener",        "process",   "updater",        "window-state"};
  return set;
}

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtracking point per "*".
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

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
  if (auto denied = set.denied.find(key); denied != set.denied.end()) {
    for (const auto& g : denied->second) {
      if (matches(g)) return d;
    }
  }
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
  std::string plugin = key.substr(7, bar == std::string::npos ? std::string::npos : bar - 7);
  if (auto g = set.global_scopes.find(plugin); g != set.global_scopes.end()) d.global_scope = &g->second;
  return d;
}

bool scope_admits(const Decision& decision, std::string_view kind, std::string_view value) {
  if (!decision.allowed) return false;
  bool allowed = false;
  auto consider = [&](const Scope* s) {
    if (!s) return true;
    if (entries_match(s->deny, kind, value)) return false;
    if (entries_match(s->allow, kind, value)) allowed = true;
    return true;
  };
  if (!consider(decision.global_scope)) return false;
  for (const Scope* s : decision.command_scopes) {
    if (!consider(s)) return false;
  }
  return allowed;
}

}  // namespace quillora
