/*
 * Answers both questions from one stat lookup, so a refused path and a failed stat look alike to
 * callers.
 */
#include "core/file_identity.hpp"

#include <sys/stat.h>

namespace quillora {
namespace {

// What an absolute path without NUL leads to, links followed; nothing otherwise.
std::optional<struct stat> stat_of(std::string_view path) {
  // c_str() would end at an embedded NUL, making stat look up a shorter path.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) return std::nullopt;
  struct stat info {};
  if (::stat(std::string(path).c_str(), &info) != 0) return std::nullopt;
  return info;
}

}  // namespace

std::optional<std::string> file_identity(std::string_view path) {
  auto found = stat_of(path);
  if (!found) return std::nullopt;
  const struct stat& info = *found;
  // Inode numbers repeat across devices: 1:42 and 2:42 are different files.
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

bool leads_to_folder(std::string_view path) {
  auto found = stat_of(path);
  return found && S_ISDIR(found->st_mode);
}

}  // namespace quillora
