#pragma once
// Which file a path leads to, so that two paths of one file (through a
// symbolic link, a hard link, or "." and ".." segments) are known as one.

#include <optional>
#include <string>
#include <string_view>

namespace quillora {

/// The file `path` leads to, symbolic links followed, as "<device>:<inode>";
/// nothing when the path is not absolute, holds NUL, or leads to nothing.
std::optional<std::string> file_identity(std::string_view path);

}  // namespace quillora
