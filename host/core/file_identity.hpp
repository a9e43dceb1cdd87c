#pragma once
// Which file a path leads to, so that two paths of one file (through a
// symbolic link, a hard link, or "." and ".." segments) are known as one,
// and whether it leads to a folder rather than a file.

#include <optional>
#include <string>
#include <string_view>

namespace quillora {

/// The file `path` leads to, symbolic links followed, as "<device>:<inode>";
/// nothing when the path is not absolute, holds NUL, or leads to nothing.
std::optional<std::string> file_identity(std::string_view path);

/// True when the absolute `path` leads to a folder, symbolic links followed;
/// false for files, for nothing, and for paths `file_identity` refuses.
bool leads_to_folder(std::string_view path);

}  // namespace quillora
