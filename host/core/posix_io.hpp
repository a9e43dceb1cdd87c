#pragma once
// Small wrappers over the POSIX file calls the save paths share: whole
// writes, temporary files beside a name, a rename that never replaces, and
// flushing a folder's entries to disk.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/fd.hpp"
#include "core/result.hpp"

namespace quillora {

/// The failure "<system text> (os error N)" for an errno value.
Failure os_failure(int err);

// The calls below answer 0 or the errno of what failed, so that a caller can
// both tell the causes apart and report them with `os_failure`.

/// Writes all of `bytes` at `offset`, leaving the descriptor's offset alone.
int write_fully(int fd, std::string_view bytes, off_t offset);
/// Copies the first `size` bytes of `from` to the start of `to`.
int copy_bytes(int from, int to, off_t size);
/// Closes the descriptor, reporting a failed close (a late write error).
int close_checked(Fd& fd);
/// Flushes the file's bytes to disk.
int sync_file(int fd);

/// Reserves disk space for `size` bytes without changing the visible size or
/// content, so that "No space left on device" comes before anything changes.
/// Where the file system cannot reserve, its free space is compared instead.
int reserve_space(int fd, off_t current_size, off_t size);

/// A new, empty file created beside `folder / stem`, named
/// ".<stem>.quillora-XXXXXXXX", or the errno of the failed creation.
struct TempFile {
  Fd fd;
  std::filesystem::path path;
  int error = 0;
};
TempFile create_temp_file(const std::filesystem::path& folder, const std::string& stem, mode_t mode);

/// Renames `from` to `to` unless `to` exists, even in a race.
int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

/// Flushes a folder's entries (a new, renamed or removed name) to disk.
int sync_folder(const std::filesystem::path& folder);

}  // namespace quillora
