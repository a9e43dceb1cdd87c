#pragma once
// The application configuration fixed at build time, and the context the
// host builds from it once at start-up.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "config/permissions.hpp"
#include "core/assets.hpp"

namespace quillora {

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> x, y;
  bool center = false;
  std::optional<double> min_width, min_height, max_width, max_height;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool fullscreen = false, maximized = false;
  bool focus = true, visible = true, decorations = true, transparent = false, shadow = true;
  bool always_on_top = false, skip_taskbar = false;
  bool drag_drop_enabled = true;
  bool incognito = false, zoom_hotkeys_enabled = false;
};

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre, build;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::optional<std::string> csp;              // none: pages carry no policy
  bool freeze_prototype = false;
  std::vector<std::string> asset_protocol_scope;  // path globs
  std::string frontend_dist;
  std::string dev_url;
  std::vector<std::string> bundle_icons;
  nlohmann::json plugins;  // per-plugin settings; only "updater"
};

struct WindowIcon {
  std::uint32_t width = 32, height = 32;
  const unsigned char* rgba = nullptr;  // width * height * 4 bytes, in constant data
};

struct AppContext {
  AppConfig config;
  AssetTable assets;
  WindowIcon default_icon;
  PackageInfo package;
  PermissionSet permissions;
};

/// Builds the application context around the embedded asset table.
AppContext app_context(AssetTable assets);

/// Parses "major.minor.patch[-pre][+build]"; nothing when malformed.
std::optional<SemVer> parse_semver(std::string_view text);

}  // namespace quillora
