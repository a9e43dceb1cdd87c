/*
 * Each preference is one small file in a per-user folder: the geometry choice is told by the
 * file's existence, the material by its text. The functions without a path work out where the file
 * lies and hand that to their `_at` twins, which read, write or delete on the path they are given.
 * An absent path reads as "off" or "", but makes a change fail. Nothing is cached, so each
 * question goes to the disk again.
 */
#include "core/prefs.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "config/identity.hpp"
#include "core/utf8.hpp"

namespace quillora {
namespace {

constexpr std::array<std::string_view, 4> kMaterials = {"acrylic", "tabbed", "mica", "blur"};
// These names are the stored format: after renaming one, choices saved under the old name are no
// longer found.
constexpr const char* kGeometryFile = "remember-window-geometry";
constexpr const char* kMaterialFile = "window-material";

// An unset or empty HOME falls back to the password database. `getpwuid_r` answers 0 with a null
// `found` when the user has no entry, so both are checked. The folder name points into `buf` and
// must be copied before returning.
std::optional<std::string> home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home);
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::array<char, 4096> buf{};
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return std::string(found->pw_dir);
  }
  return std::nullopt;
}

// The conventional per-user data folder: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share.
std::optional<std::filesystem::path> data_folder() {
  // A relative value would make the folder depend on the directory the program was started from.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg);
  }
  auto home = home_folder();
  if (!home) return std::nullopt;
  return std::filesystem::path(*home) / ".local" / "share";
}

// The match is exact, so "Mica" is not a material.
bool is_material(std::string_view text) {
  for (auto m : kMaterials) {
    if (m == text) return true;
  }
  return false;
}

// Zero-width characters such as U+200B and the byte order mark U+FEFF are not in the list and stay
// in the text.
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

Status make_parent_folders(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);  // 0777 before the umask
  if (ec) return fail(os_error_text(ec.value()));
  return success();
}

Status write_whole_file(const std::filesystem::path& file, std::string_view content) {
  if (auto made = make_parent_folders(file); !made.ok()) return made;
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(os_error_text(errno));
  std::size_t done = 0;
  // A write may take fewer bytes than asked: if 3 of the 7 bytes of "acrylic" go out, the next
  // round sends 4 from offset 3.
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because `close` may overwrite errno.
      int err = errno;
      ::close(fd);
      return fail(os_error_text(err));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail(os_error_text(errno));
  return success();
}

// A file already missing counts as removed, so switching a preference off twice succeeds.
Status remove_file(const std::filesystem::path& file) {
  if (::unlink(file.c_str()) == 0 || errno == ENOENT) return success();
  return fail(os_error_text(errno));
}

}  // namespace

// The GNU call may return a fixed string and leave `buf` untouched, so only the returned pointer
// is used.
std::string os_error_text(int err) {
  char buf[256];
  const char* text = strerror_r(err, buf, sizeof buf);  // GNU variant
  return std::string(text) + " (os error " + std::to_string(err) + ")";
}

// Moves inwards by whole code points and stops at the first one that is no space or does not
// decode. The bytes C2 A0 "mica" 0A give begin 2 and end 6, hence "mica".
std::string trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp = 0;
    std::size_t n = decode_utf8_at(text, begin, cp);
    if (n == 0 || !is_unicode_space(cp)) break;
    begin += n;
  }
  std::size_t end = text.size();
  // Text of nothing but spaces has `begin` at its end already, so this loop does not run and the
  // result is empty.
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) >> 6) == 2 && end - start < 4) --start;
    char32_t cp = 0;
    std::size_t n = decode_utf8_at(text, start, cp);
    // The code point must end exactly at `end`. In "x", 20, 80 the step back lands on the space,
    // whose one byte ends before the stray 80, so trimming stops.
    if (n == 0 || start + n != end || !is_unicode_space(cp)) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::optional<std::filesystem::path> preference_folder() {
  auto data = data_folder();
  if (!data) return std::nullopt;
  return *data / std::string(identity::kIdentifier);
}

std::optional<std::filesystem::path> window_geometry_pref_path() {
  auto folder = preference_folder();
  if (!folder) return std::nullopt;
  return *folder / kGeometryFile;
}

std::optional<std::filesystem::path> window_material_pref_path() {
  auto folder = preference_folder();
  if (!folder) return std::nullopt;
  return *folder / kMaterialFile;
}

bool window_geometry_enabled() { return window_geometry_enabled_at(window_geometry_pref_path()); }
std::string window_material() { return window_material_at(window_material_pref_path()); }
Status set_window_material(std::string_view material) {
  return set_window_material_at(window_material_pref_path(), material);
}
Status set_remember_window_geometry(bool enabled) {
  return set_remember_window_geometry_at(window_geometry_pref_path(), enabled);
}

// Any failure of `stat` reads as off, be it a missing file or a folder that may not be entered.
bool window_geometry_enabled_at(const std::optional<std::filesystem::path>& path) {
  if (!path) return false;
  struct stat st {};
  return ::stat(path->c_str(), &st) == 0;
}

// A missing, unreadable, non-UTF-8 or unknown content all gives "". Trimming lets a file edited by
// hand, such as "mica" with a line break, still count.
std::string window_material_at(const std::optional<std::filesystem::path>& path) {
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  if (!in) return {};
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !valid_utf8(content)) return {};
  std::string trimmed = trim_unicode_space(content);
  return is_material(trimmed) ? trimmed : std::string();
}

// An unknown or empty material deletes the file, which is also how a choice is cleared; the reader
// would refuse such a text anyway.
Status set_window_material_at(const std::optional<std::filesystem::path>& path, std::string_view material) {
  if (!path) return fail("config directory unavailable");
  std::string trimmed = trim_unicode_space(material);
  if (is_material(trimmed)) return write_whole_file(*path, trimmed);
  return remove_file(*path);
}

Status set_remember_window_geometry_at(const std::optional<std::filesystem::path>& path, bool enabled) {
  if (!path) return fail("config directory unavailable");
  if (enabled) return write_whole_file(*path, "1");
  return remove_file(*path);
}

std::string map_window_state_label(std::string_view label) {
  if (label.size() >= 4 && label.substr(0, 4) == "win-") return "secondary";
  return std::string(label);
}

}  // namespace quillora
