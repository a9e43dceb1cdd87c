#pragma once
// Room left for the webview's local storage. The webview keeps a page's
// storage writes in memory and saves them later; on a full disk that save
// fails without a word to the page, so the interface asks the host how much
// room the disk holding the storage has.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/result.hpp"

namespace quillora {

/// Bytes an unprivileged writer may still use on the file system holding
/// `path`, or, while `path` does not exist yet, its nearest existing folder.
Result<std::uint64_t> free_bytes_at(const std::filesystem::path& path);

/// The folder of the webview's stored data (local storage among it), beside
/// the preference files; nothing without a data folder.
std::optional<std::filesystem::path> webview_data_folder();

}  // namespace quillora
