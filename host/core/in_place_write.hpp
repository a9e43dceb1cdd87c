#pragma once
// Rewriting a file in place, keeping its inode (so every hard link sees the
// new text, and mode and owner stay), without ever leaving only a mix of old
// and new bytes: the space is reserved first, the old bytes are copied to a
// backup file and flushed to disk, then the file is overwritten and flushed,
// and only then does the backup go. A crash at any point leaves the old file,
// the new file, or the old bytes in the backup.

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/result.hpp"

namespace quillora {

/// Where the old bytes of `document` are kept during the rewrite, beside it:
/// "<folder>/.<name>.quillora-backup".
std::filesystem::path backup_beside(const std::filesystem::path& document);

/// Where they are kept when no file can be made beside the document (a folder
/// we cannot write, or one that is full): "<data folder>/backups/<hash of the
/// absolute path, 16 hex digits>-<name>.quillora-backup". Nothing without a
/// data folder.
std::optional<std::filesystem::path> backup_in_data_folder(const std::filesystem::path& document);

/// Replaces the content of the existing regular file `path` with `bytes` in
/// place. A backup left behind by an interrupted save is never replaced: the
/// new one takes the next free name ("…quillora-backup-2", "-3", …). Fails
/// without touching the file when the space or the backup cannot be had; a
/// failure after the overwrite began puts the old bytes back.
Status rewrite_in_place(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quillora
