/*
 * Turns a file's status into a comparable text and checks a path against such a text. Equality is
 * the only test, so a file with an older time counts as changed too.
 */
#include "core/file_version.hpp"

#include <cerrno>

#include "core/posix_io.hpp"

namespace quillora {

std::string version_of(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

Result<std::optional<std::string>> file_version(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A missing parent, or one that is not a folder, counts as no file, not as an error.
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>();
    return os_failure(errno);
  }
  return std::optional<std::string>(version_of(st));
}

Status check_file_version(const std::filesystem::path& path, const std::string& expected) {
  auto now = file_version(path);
  if (!now.ok()) return Failure{now.error()};
  if (now.value() && *now.value() != expected) return fail(kFileChangedText);
  return success();
}

}  // namespace quillora
