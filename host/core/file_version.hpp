#pragma once
// Which version of a file is on disk: a short text made of the file's device,
// inode, size and modification time. A page keeps the version it last read or
// wrote, so that a write can tell whether another program changed or replaced
// the file since.

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "core/result.hpp"

namespace quillora {

/// The failure text of a write refused because the file on disk is no longer
/// the version the page expected.
inline constexpr const char* kFileChangedText = "FILE_CHANGED_ON_DISK";

/// The version text of a file with this status.
std::string version_of(const struct stat& st);

/// The version of the file at `path` (symbolic links followed); nothing when
/// no file is there.
Result<std::optional<std::string>> file_version(const std::filesystem::path& path);

/// Fails with `kFileChangedText` when a file is at `path` and its version is
/// not `expected`. A missing file passes: a file deleted while open is written
/// again.
Status check_file_version(const std::filesystem::path& path, const std::string& expected);

}  // namespace quillora
