/*
 * Asks the file system for its free room, climbing from a path that does not exist yet.
 */
#include "core/storage_space.hpp"

#include <sys/statvfs.h>

#include <cerrno>

#include "core/posix_io.hpp"
#include "core/prefs.hpp"

namespace quillora {

Result<std::uint64_t> free_bytes_at(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (;;) {
    struct statvfs st {};
    if (::statvfs(at.c_str(), &st) == 0) return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    // Climbing ends at the root or an empty path: a missing "/a/b" is tried as "/a", then "/".
    if ((errno != ENOENT && errno != ENOTDIR) || !at.has_relative_path()) return os_failure(errno);
    at = at.parent_path();
  }
}

std::optional<std::filesystem::path> webview_data_folder() {
  auto folder = preference_folder();
  if (!folder) return std::nullopt;
  return *folder / "webview";
}

}  // namespace quillora
