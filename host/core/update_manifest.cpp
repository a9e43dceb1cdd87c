/*
 * Turns manifest text into a checked UpdateManifest, then decides whether it offers the running
 * program anything. Data flows from parse_update_manifest to select_update, which orders the two
 * versions with compare_versions before it looks at the target's entry. No state is kept between
 * calls. Bad input comes back as a failure, while "no update" is a success holding an empty
 * optional, so callers have to tell the two apart.
 */
#include "core/update_manifest.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

namespace quillora {
namespace {

using json = nlohmann::json;

// The parts are views into `text` and last only as long as its characters do. Empty parts are
// kept: "a..b" gives "a", "" and "b", and empty text gives one empty part.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    auto dot = text.find('.');
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

std::optional<std::uint64_t> numeric(std::string_view id) {
  // Checked before from_chars, which stops at the first non-digit and would take "12a" as 12.
  if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
  if (ec != std::errc()) return std::nullopt;
  return v;
}

// Pre-release identifiers: numbers by value and before words; words in
// ASCII order; a longer list after its own prefix.
int compare_pre(std::string_view a, std::string_view b) {
  // No pre-release text means a full release, which ranks after its own pre-releases: 1.0.0 comes
  // after 1.0.0-rc.1.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  auto x = split_dots(a), y = split_dots(b);
  // For "rc.2" against "rc.10" the first parts tie as words, then 2 < 10 gives -1; plain text
  // order would put "10" first.
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    auto nx = numeric(x[i]), ny = numeric(y[i]);
    if (nx && ny) {
      if (*nx != *ny) return *nx < *ny ? -1 : 1;
    } else if (nx || ny) {
      return nx ? -1 : 1;
    } else if (int c = x[i].compare(y[i]); c != 0) {
      return c < 0 ? -1 : 1;
    }
  }
  return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// An absent or null member gives nothing and leaves `error` alone; a member of another type also
// gives nothing but sets `error`. The caller must therefore test `error`, not the result.
std::optional<std::string> optional_text(const json& doc, const char* key, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    error = std::string("its \"") + key + "\" is not text";
    return std::nullopt;
  }
  return it->get<std::string>();
}

Failure malformed(const std::string& why) { return fail("the update manifest is malformed: " + why); }

}  // namespace

// The first number that differs decides, so 2.0.0-beta still comes after 1.9.9; the pre-release
// text counts only when all three numbers tie.
int compare_versions(const SemVer& a, const SemVer& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  return compare_pre(a.pre, b.pre);
}

bool is_https_url(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char s, char c) { return s == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
}

Result<UpdateManifest> parse_update_manifest(std::string_view json_text) {
  // With exceptions off, broken text yields a discarded value, which has to be ruled out before
  // the document is used.
  json doc = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return malformed("it is not JSON");
  if (!doc.is_object()) return malformed("it is not a JSON object");
  UpdateManifest m;
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_string()) return malformed("it has no \"version\" text");
  m.version = version->get<std::string>();
  if (!parse_semver(m.version)) return malformed("its version \"" + m.version + "\" is not a version");
  std::string error;
  m.notes = optional_text(doc, "notes", error);
  // Skipped once `notes` has failed, so the first problem found is the one reported.
  if (error.empty()) m.pub_date = optional_text(doc, "pub_date", error);
  if (!error.empty()) return malformed(error);
  auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) return malformed("it has no \"platforms\" object");
  // Entries of every target are checked, so one broken entry refuses the whole manifest. The
  // address's scheme is left to select_update, which looks only at the chosen target.
  for (const auto& [target, entry] : platforms->items()) {
    if (!entry.is_object()) return malformed("the entry \"" + target + "\" is not an object");
    auto url = entry.find("url");
    auto signature = entry.find("signature");
    if (url == entry.end() || !url->is_string()) return malformed("the entry \"" + target + "\" has no \"url\" text");
    if (signature == entry.end() || !signature->is_string()) {
      return malformed("the entry \"" + target + "\" has no \"signature\" text");
    }
    m.platforms[target] = {url->get<std::string>(), signature->get<std::string>()};
  }
  return m;
}

Result<std::optional<UpdateOffer>> select_update(const UpdateManifest& manifest, std::string_view current,
                                                 std::string_view target) {
  auto running = parse_semver(current);
  if (!running) return fail("the running version \"" + std::string(current) + "\" is not a version");
  auto offered = parse_semver(manifest.version);
  if (!offered) return malformed("its version \"" + manifest.version + "\" is not a version");
  // An equal or older version ends here as "nothing offered", before the address is examined, so a
  // non-https address fails only when there is a newer package to fetch.
  if (compare_versions(*offered, *running) <= 0) return std::optional<UpdateOffer>();
  auto entry = manifest.platforms.find(std::string(target));
  if (entry == manifest.platforms.end()) return std::optional<UpdateOffer>();
  if (!is_https_url(entry->second.url)) {
    return fail("the update package's address is not https: " + entry->second.url);
  }
  return std::optional<UpdateOffer>(UpdateOffer{manifest.version, manifest.notes, manifest.pub_date, entry->second});
}

// Version 1.4.0 for linux-x86_64 gives "quillora 1.4.0 linux-x86_64".
std::string expected_signature_comment(std::string_view version, std::string_view target) {
  return "quillora " + std::string(version) + " " + std::string(target);
}

}  // namespace quillora
