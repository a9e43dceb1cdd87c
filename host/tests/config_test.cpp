#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "core/startup_thread.hpp"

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
  EXPECT_FALSE(decide(set, "plugin:fs|read_text_file", "main", "main", false).allowed) << "remote origin";

  auto fs = decide(set, "plugin:fs|read_text_file", "main", "main", true);
  EXPECT_TRUE(scope_admits(fs, "path", "/home/u/notes/a.md"));
}

TEST(Permissions, OpenerAdmitsTheListedSchemesOnly) {
  PermissionSet set = build_permission_set();
  auto d = decide(set, "plugin:opener|open_url", "win-3", "win-3", true);
  ASSERT_TRUE(d.allowed);
  for (const char* url : {"mailto:a@b.c", "tel:123", "http://x", "https://x/y", "obsidian://open", "vscode://file",
                          "notion://p", "zotero://select", "logseq://graph"}) {
    EXPECT_TRUE(scope_admits(d, "url", url)) << url;
  }
  for (const char* url : {"file:///etc/passwd", "ftp://x", "javascript:alert(1)", "httpx://x"}) {
    EXPECT_FALSE(scope_admits(d, "url", url)) << url;
  }
  auto path = decide(set, "plugin:opener|open_path", "main", "main", true);
  EXPECT_FALSE(scope_admits(path, "path", "/home/u/a.pdf")) << "the opener holds no path entry";
}

TEST(StartupThread, RunsWithTheLargeStackAndReportsFailures) {
  // Needs more than a default 8 MiB main-thread budget minus what is in use,
  // but fits the start-up thread's stack.
  auto deep = [] {
    volatile char buffer[6 * 1024 * 1024];
    buffer[0] = 1;
    buffer[sizeof buffer - 1] = buffer[0];
  };
  auto ran = run_on_thread_with_stack(kStartupStackBytes, deep);
  EXPECT_TRUE(ran.started);
  EXPECT_EQ(ran.error, "");

  auto threw = run_on_thread_with_stack(kStartupStackBytes, [] { throw std::runtime_error("no context"); });
  EXPECT_TRUE(threw.started);
  EXPECT_EQ(threw.error, "no context");

  auto refused = run_on_thread_with_stack(1, [] {});
  EXPECT_FALSE(refused.started);
  EXPECT_FALSE(refused.error.empty());
}

}  // namespace
}  // namespace quillora
