#pragma once
// What the opener may hand to the system's default application. A document
// link must never start a program: executables, scripts and desktop entries
// are refused by what they are, whatever their name or scope.

#include <filesystem>
#include <optional>
#include <string>

namespace quillora {

/// Why `path` must not be opened, or nothing when it may: it must be absolute
/// and exist, and be a folder or a regular file that is neither executable,
/// nor named or shaped like a program, script or desktop entry.
std::optional<std::string> refuse_to_open(const std::filesystem::path& path);

}  // namespace quillora
