/*
 * Assembles the configuration fixed at build time and wraps it, with the package data,
 * permissions, assets and icon, in one AppContext. The version constant is used twice: as plain
 * text in the configuration and as parsed numbers in the package data. If it does not parse,
 * app_context throws, so a caller never receives a context with a malformed version.
 */
#include "config/app_config.hpp"

#include <charconv>
#include <stdexcept>

#include "config/identity.hpp"

extern const unsigned char quillora_default_icon_rgba[4096];

namespace quillora {
namespace {

// Digits must fill the whole text. "0" passes, but "01", "", "1a" and a number beyond 64 bits give
// nothing.
std::optional<std::uint64_t> parse_number(std::string_view s) {
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

WindowConfig main_window() {
  WindowConfig w;
  // The label must match a window pattern in the permission grants, or this window could call no
  // plugin command.
  w.label = "main";
  w.url = "index.html";
  w.title = std::string(identity::kProductName);
  w.width = 1100;
  w.height = 750;
  return w;
}

AppConfig configuration() {
  AppConfig c;
  c.product_name = identity::kProductName;
  c.version = identity::kVersion;
  c.identifier = identity::kIdentifier;
  c.windows = {main_window()};
  c.asset_protocol_scope = {"**"};
  c.frontend_dist = "../dist";
  c.dev_url = "http://localhost:1420";
  c.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                    "icons/icon.ico"};
  c.plugins = {{"updater",
                {{"endpoints", {std::string(identity::kUpdateEndpoint)}},
                 {"pubkey", std::string(identity::kUpdaterPubkey)},
                 {"windows", {{"installMode", "passive"}}}}}};
  return c;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  // The build part is cut first because it may contain a dash: "1.2.3+a-b" has build "a-b" and no
  // pre-release part.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    v.build = text.substr(plus + 1);
    text = text.substr(0, plus);
  }
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    v.pre = text.substr(dash + 1);
    text = text.substr(0, dash);
  }
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    auto n = parse_number(text.substr(0, dot));
    if (!n) return std::nullopt;
    *parts[i] = *n;
    text = i < 2 ? text.substr(dot + 1) : std::string_view();
  }
  return v;
}

AppContext app_context(AssetTable assets) {
  AppContext ctx;
  ctx.config = configuration();
  auto version = parse_semver(identity::kVersion);
  if (!version) throw std::runtime_error("invalid version " + std::string(identity::kVersion));
  ctx.package = {std::string(identity::kProductName), *version, std::string(identity::kAuthors),
                 std::string(identity::kDescription), std::string(identity::kPackageName)};
  ctx.permissions = build_permission_set();
  ctx.assets = assets;
  // Only a pointer to the pixels is stored; 32 * 32 * 4 is the array's 4096 bytes.
  ctx.default_icon = {32, 32, quillora_default_icon_rgba};
  return ctx;
}

}  // namespace quillora
