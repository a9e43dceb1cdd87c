#pragma once
// The update manifest served at the updater's endpoint: the offered
// `version`, its `notes` and `pub_date`, and per target the package's `url`
// and its minisign `signature`. Deciding whether it offers anything newer
// than the running version for this system's target.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "config/app_config.hpp"
#include "core/result.hpp"

namespace quillora {

/// The target this host's packages are built for.
inline constexpr std::string_view kUpdateTarget = "linux-x86_64";

struct UpdatePackage {
  std::string url;
  std::string signature;  // base64 of the minisign signature file
};

struct UpdateManifest {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::map<std::string, UpdatePackage> platforms;
};

/// What a check offers: the manifest's version and this target's package.
struct UpdateOffer {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  UpdatePackage package;
};

/// Semantic-version precedence: negative, zero or positive as `a` comes
/// before, equals or comes after `b` (build metadata does not count).
int compare_versions(const SemVer& a, const SemVer& b);

/// Reads the manifest; a malformed one fails, saying what is wrong.
Result<UpdateManifest> parse_update_manifest(std::string_view json_text);

/// The offer for `target` when the manifest's version is newer than
/// `current`; nothing when it is not or the target has no entry. A package
/// address that is not https fails.
Result<std::optional<UpdateOffer>> select_update(const UpdateManifest& manifest, std::string_view current,
                                                 std::string_view target = kUpdateTarget);

/// The trusted comment a package's signature must carry, so that an older
/// signed package cannot pass as a newer one or as another target's.
std::string expected_signature_comment(std::string_view version, std::string_view target = kUpdateTarget);

/// True for an address that begins with "https://" (any case).
bool is_https_url(std::string_view url);

}  // namespace quillora
