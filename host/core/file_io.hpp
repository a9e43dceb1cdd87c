#pragma once
// File operations in their safe forms: reads that never block on a pipe or a
// device, writes that never leave a half-written file behind, and a rename
// that can refuse to replace an existing file, even in a race.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace quillora {

/// The largest file the host reads whole.
inline constexpr std::size_t kMaxReadBytes = std::size_t{512} << 20;

/// Reads a regular file whole (symbolic links followed); anything else, or a
/// file larger than `max_bytes`, fails.
Result<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes = kMaxReadBytes);

/// Replaces the content of `path` with `bytes`. The new content goes to a
/// temporary file beside it, is flushed to disk and then renamed into place,
/// so a crash leaves the old content or the new, never a mix, and a full disk
/// leaves the old file as it was. A symbolic link is followed (the link stays);
/// an existing file keeps its mode; a file with several hard links, or one in
/// a folder we cannot write, is rewritten in place behind a backup copy of its
/// old bytes (see `rewrite_in_place`). A file whose mode bits forbid this
/// process to write it is refused with "Permission denied (os error 13)",
/// also for the superuser when nobody may write it.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

/// Renames a file or folder. With `no_replace`, an existing `to` is never
/// replaced and the call fails with "File exists (os error 17)".
Status rename_path(const std::filesystem::path& from, const std::filesystem::path& to, bool no_replace);

/// Creates a folder; with `recursive`, also its missing parents, and an
/// existing folder is no failure.
Status make_folder(const std::filesystem::path& path, bool recursive);

/// True when something exists at `path` (a symbolic link counts by its target).
bool path_exists(const std::filesystem::path& path);

}  // namespace quillora
