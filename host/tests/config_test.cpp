/*
 * Checks the fixed application configuration and the rules that decide which window may call which
 * command on which path or URL. The permission tests build a fresh permission set, ask decide
 * about a command key, window label and origin, and hand the decision to scope_admits together
 * with the value to test. The two pattern matchers, one for plain text and one for paths, have
 * tables of their own. The last test runs work on a thread with a chosen stack size and looks at
 * how the outcome is reported.
 */
#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "core/startup_thread.hpp"

#include <map>

namespace quillora {
AssetTable fixture_assets();
namespace {

TEST(AppContext, CarriesTheFixedConfiguration) {
  AppContext ctx = app_context(fixture_assets());
  const auto& c = ctx.config;
  EXPECT_EQ(c.product_name, "Quillora");
  EXPECT_EQ(c.identifier, "com.vardin.quillora");
  ASSERT_EQ(c.windows.size(), 1u);
  const auto& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Quillora");
  EXPECT_EQ(w.width, 1100);
  EXPECT_EQ(w.height, 750);
  EXPECT_TRUE(w.resizable && w.decorations && w.shadow && w.drag_drop_enabled && w.visible && w.focus);
  EXPECT_FALSE(w.center || w.maximized || w.fullscreen || w.transparent);
  EXPECT_FALSE(c.csp.has_value());
  EXPECT_EQ(c.asset_protocol_scope, std::vector<std::string>{"**"});

  const auto& updater = c.plugins.at("updater");
  auto endpoint = updater.at("endpoints").at(0).get<std::string>();
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  // The expected ending is 21 characters long. For a shorter endpoint the subtraction would wrap
  // round and substr would throw, which also fails the test.
  EXPECT_EQ(endpoint.substr(endpoint.size() - 21), "/quillora/latest.json");
  EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
  EXPECT_EQ(updater.at("windows").at("installMode"), "passive");

  EXPECT_EQ(ctx.package.version.major, 0u);
  EXPECT_EQ(ctx.package.version.minor, 5u);
  EXPECT_EQ(ctx.package.version.patch, 27u);
  ASSERT_NE(ctx.default_icon.rgba, nullptr);
  EXPECT_EQ(ctx.default_icon.width * ctx.default_icon.height, 1024u);
  EXPECT_TRUE(ctx.assets.get("/index.html").has_value()) << "the table handed in is kept";
}

TEST(SemVer, ParsesOnlyWellFormedVersions) {
  // The three numbers differ in value and digit count, so swapped or cut-short parts would show.
  // The pre-release text ends at the plus sign, and neither separator is kept.
  auto v = parse_semver("1.22.333-beta.1+build5");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->minor, 22u);
  EXPECT_EQ(v->patch, 333u);
  EXPECT_EQ(v->pre, "beta.1");
  EXPECT_EQ(v->build, "build5");
  for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.x.3", "1..3", "-1.2.3"}) {
    EXPECT_FALSE(parse_semver(bad)) << bad;
  }
}

TEST(Glob, MatchesWholeTexts) {
  // A star may stand for no characters at all, so "win-*" accepts "win-" but not "win", which
  // lacks the hyphen. A star also runs across slashes here, unlike in path_glob_match, and letter
  // case counts.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"main", "main", true},        {"main", "main2", false},     {"main", "Main", false},
      {"win-*", "win-", true},       {"win-*", "win-12", true},    {"win-*", "win", false},
      {"https://*", "https://a/b", true}, {"https://*", "http://a", false}, {"*", "", true},
      {"a*b*c", "axxbyyc", true},    {"a*b*c", "axxbyy", false},   {"**", "/any/path", true},
  };
  for (const auto& [pattern, text, expected] : cases) EXPECT_EQ(glob_match(pattern, text), expected) << pattern << " " << text;
}

TEST(Permissions, GrantsTheApplicationWindowsOnly) {
  PermissionSet set = build_permission_set();
  // Keys and grants are counted apart, since one key may hold several grants: five keys hold two
  // each, so 122 keys give 127 grants.
  std::size_t grants = 0;
  for (const auto& [key, list] : set.allowed) grants += list.size();
  EXPECT_EQ(set.allowed.size(), 122u);
  EXPECT_EQ(grants, 127u);

  for (const char* label : {"main", "win-", "win-0", "win-abc"}) {
    EXPECT_TRUE(decide(set, "plugin:window|set_title", label, label, true).allowed) << label;
  }
  for (const char* label : {"main2", "Main", "pdf-export", "win"}) {
    EXPECT_FALSE(decide(set, "plugin:window|set_title", label, label, true).allowed) << label;
  }
  for (const char* key : {"plugin:window|close", "plugin:fs|remove", "plugin:fs|copy_file", "plugin:window-state|save"}) {
    EXPECT_FALSE(decide(set, key, "main", "main", true).allowed) << key;
  }
  // The same key and labels are allowed with true as the last argument, so the origin alone causes
  // this refusal.
  EXPECT_FALSE(decide(set, "plugin:fs|read_text_file", "main", "main", false).allowed) << "remote origin";

  auto fs = decide(set, "plugin:fs|read_text_file", "main", "main", true);
  EXPECT_TRUE(scope_admits(fs, "path", "/home/u/notes/a.md"));
}

TEST(Permissions, OpenerAdmitsTheListedSchemesOnly) {
  PermissionSet set = build_permission_set();
  auto d = decide(set, "plugin:opener|open_url", "win-3", "win-3", true);
  ASSERT_TRUE(d.allowed);
  EXPECT_EQ(d.command_scopes.size(), 1u) << "the second grant brings the outside-application links";
  for (const char* url : {"mailto:a@b.c", "tel:123", "http://x", "https://x/y", "obsidian://open", "vscode://file",
                          "notion://p", "zotero://select", "logseq://graph"}) {
    EXPECT_TRUE(scope_admits(d, "url", url)) << url;
  }
  for (const char* url : {"file:///etc/passwd", "ftp://x", "javascript:alert(1)", "httpx://x", "HTTPS://x",
                          "smb://host/share", "obsidian:open", ""}) {
    EXPECT_FALSE(scope_admits(d, "url", url)) << url;
  }
  auto path = decide(set, "plugin:opener|open_path", "main", "main", true);
  EXPECT_TRUE(scope_admits(path, "path", "/home/u/a.pdf")) << "local files open in their default application";
  EXPECT_FALSE(scope_admits(path, "path", "relative/a.pdf"));
}

TEST(Permissions, WindowLabelsMatchTheApplicationWindowsOnly) {
  PermissionSet set = build_permission_set();
  const std::pair<const char*, bool> cases[] = {
      {"main", true}, {"win-3", true}, {"win-", true}, {"win-abc", true},
      {"win", false}, {"Win-1", false}, {"pdf-export", false}, {"main2", false}, {"", false},
  };
  for (const auto& [label, expected] : cases) {
    EXPECT_EQ(is_application_window(label), expected) << label;
    EXPECT_EQ(decide(set, "plugin:fs|read_text_file", label, label, true).allowed, expected) << label;
  }
}

TEST(Permissions, CountsOfTheGrantedKeysByPlugin) {
  PermissionSet set = build_permission_set();
  std::map<std::string, std::size_t> keys;
  for (const auto& [key, grants] : set.allowed) {
    // "plugin:" is 7 characters long, so for "plugin:fs|exists" the bar is at 9 and substr(7, 2)
    // gives "fs".
    keys[key.substr(7, key.find('|') - 7)]++;
    const std::size_t expected =
        key == "plugin:fs|exists" || key == "plugin:fs|mkdir" || key == "plugin:fs|read_text_file" ||
                key == "plugin:fs|read_text_file_lines_next" || key == "plugin:opener|open_url"
            ? 2
            : 1;
    EXPECT_EQ(grants.size(), expected) << key;
  }
  // These counts add up to 122, the number of keys the grant test expects, so a new key needs both
  // tests changed.
  const std::map<std::string, std::size_t> expected = {
      {"app", 8},  {"dialog", 3}, {"event", 4},     {"fs", 12},      {"image", 5},   {"menu", 22},
      {"opener", 3}, {"path", 8}, {"process", 2},   {"resources", 1}, {"tray", 12},  {"updater", 4},
      {"webview", 6}, {"window", 32}};
  EXPECT_EQ(keys, expected);
}

TEST(PathGlob, StarsAndDoubleStars) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"**", "/any/deep/path.md", true},       {"/**", "/a", true},
      {"/**", "relative", false},              {"/home/*", "/home/u", true},
      {"/home/*", "/home/u/a.md", false},      {"/home/**", "/home/u/a.md", true},
      {"/home/*/a.md", "/home/u/a.md", true},  {"/home/*/a.md", "/home/u/v/a.md", false},
      {"/**/x/*.md", "/a/x/b/x/c.md", true},   {"/**/x/*.md", "/a/x/b/c.md", false},
      {"/home/u", "/home/u", true},            {"/home/u", "/home/U", false},
      {"*", "", true},                         {"/a**b", "/a/x/b", true},
  };
  for (const auto& [pattern, path, expected] : cases) {
    EXPECT_EQ(path_glob_match(pattern, path), expected) << pattern << " " << path;
  }
}

TEST(FsScope, ExpandsTheApplicationFoldersAndAdmitsEveryAbsolutePath) {
  ScopeFolders folders{"/h/.config/id", "/h/.local/share/id", "/h/.local/share/id", "/h/.cache/id",
                       "/h/.local/share/id/logs"};
  // A variable must match as a whole name, so "$APPCACHEX" is not read as a known name plus a
  // letter. An unknown variable gives no pattern, and a pattern without a variable comes back
  // unchanged.
  const std::tuple<const char*, std::optional<std::string>> expansions[] = {
      {"$APPCONFIG", "/h/.config/id"},
      {"$APPCONFIG/**", "/h/.config/id/**"},
      {"$APPLOCALDATA/**", "/h/.local/share/id/**"},
      {"$APPLOG", "/h/.local/share/id/logs"},
      {"$APPCACHEX", std::nullopt},
      {"$HOME/**", std::nullopt},
      {"/plain/**", "/plain/**"},
  };
  for (const auto& [pattern, expected] : expansions) EXPECT_EQ(expand_path_pattern(pattern, folders), expected) << pattern;
  EXPECT_EQ(expand_path_pattern("$APPDATA", ScopeFolders{}), std::nullopt) << "no home, no folder";

  PermissionSet set = build_permission_set();
  ASSERT_EQ(set.global_scopes.at("fs").allow.size(), 16u);
  auto d = decide(set, "plugin:fs|write_text_file", "main", "main", true);
  for (const char* path : {"/home/u/notes/a.md", "/h/.config/id/x", "/etc/hosts", "/tmp/../x", "/"}) {
    EXPECT_TRUE(scope_admits(d, "path", path, folders)) << path;
  }
  EXPECT_FALSE(scope_admits(d, "path", "notes/a.md", folders)) << "relative paths are never admitted";

  // Without the catch-all entry only the application's own folders remain.
  PermissionSet narrow = set;
  // Relies on the catch-all being the last entry; if the order changes, another entry is removed
  // and the refusals below fail.
  narrow.global_scopes["fs"].allow.pop_back();
  auto n = decide(narrow, "plugin:fs|write_text_file", "main", "main", true);
  EXPECT_TRUE(scope_admits(n, "path", "/h/.config/id/settings.json", folders));
  EXPECT_TRUE(scope_admits(n, "path", "/h/.cache/id", folders));
  EXPECT_FALSE(scope_admits(n, "path", "/h/.config/other", folders));
  EXPECT_FALSE(scope_admits(n, "path", "/h/.config/id/../other/x", folders)) << "no walking out with ..";
  narrow.global_scopes["fs"].deny.push_back({"path", "$APPCONFIG/secret/**"});
  auto denied = decide(narrow, "plugin:fs|write_text_file", "main", "main", true);
  EXPECT_FALSE(scope_admits(denied, "path", "/h/.config/id/secret/key", folders)) << "deny wins";
}

TEST(StartupThread, RunsWithTheLargeStackAndReportsFailures) {
  // Needs more than a default 8 MiB main-thread budget minus what is in use,
  // but fits the start-up thread's stack.
  auto deep = [] {
    volatile char buffer[6 * 1024 * 1024];
    // Writing to both ends of a volatile array keeps the compiler from dropping it and makes the
    // stack reach across the full 6 MiB.
    buffer[0] = 1;
    buffer[sizeof buffer - 1] = buffer[0];
  };
  auto ran = run_on_thread_with_stack(kStartupStackBytes, deep);
  EXPECT_TRUE(ran.started);
  EXPECT_EQ(ran.error, "");

  // An exception that leaves a thread's function would end the process, so it has to be caught on
  // the thread and its text handed back. started stays true, as the work did begin.
  auto threw = run_on_thread_with_stack(kStartupStackBytes, [] { throw std::runtime_error("no context"); });
  EXPECT_TRUE(threw.started);
  EXPECT_EQ(threw.error, "no context");

  auto refused = run_on_thread_with_stack(1, [] {});
  EXPECT_FALSE(refused.started);
  EXPECT_FALSE(refused.error.empty());
}

}  // namespace
}  // namespace quillora
