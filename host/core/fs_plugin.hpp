#pragma once
// The file-system commands the interface calls ("plugin:fs|…"), without any
// display: argument checks, the path scope of the call, and the operations.
//
//   read_file        {path}                                   → base64 text of the bytes
//   read_file        {path, options: {url: true}}             → {url, size}: the bytes, read whole now, are
//                                                               fetched once from `url` by the calling window
//   read_text_file   {path}                                   → text (UTF-8, invalid bytes as U+FFFD, no BOM)
//   write_file       {path, data: base64 text, options?: {expectVersion?}} → version text of the file written
//   write_text_file  {path, contents, options?: {expectVersion?}}          → version text of the file written
//   write_text_file  {path, contents: "", options: {url: true, expectVersion?}} → {url}: the calling window
//                                                               sends the bytes to `url` once, and its answer
//                                                               is the write's, as JSON {ok, value | error}
//   exists           {path}                                   → boolean
//   rename           {oldPath, newPath, options?: {noReplace?}} → null
//   mkdir            {path, options?: {recursive?}}           → null

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/file_tickets.hpp"
#include "core/result.hpp"

namespace quillora {

/// Whether the call's path scope admits an absolute path.
using PathScope = std::function<bool(std::string_view path)>;

/// Runs the file-system command `command` (the part after "|"). Nothing when
/// this host does not serve that command, or for a read by ticket (below).
std::optional<Result<nlohmann::json>> run_fs_command(std::string_view command, const nlohmann::json& args,
                                                     const PathScope& admits);

/// For `read_file` with the option `{url: true}`: the file to read, after the
/// same argument and path checks as the plain read, or their failure. Nothing
/// for any other call.
std::optional<Result<std::filesystem::path>> ticket_read_target(std::string_view command, const nlohmann::json& args,
                                                                const PathScope& admits);

/// Where a write by ticket goes, checked when the ticket was asked for.
struct WriteTarget {
  std::filesystem::path path;
  std::optional<std::string> expect_version;
};

/// Writes waiting for their bytes.
using WriteTickets = TicketBook<WriteTarget>;

/// For `write_text_file` with the option `{url: true}`: where to write, after
/// the same argument and path checks as the plain write, or their failure.
/// Nothing for any other call.
std::optional<Result<WriteTarget>> ticket_write_target(std::string_view command, const nlohmann::json& args,
                                                       const PathScope& admits);

/// Writes `bytes` to the target as the plain write does (the same version
/// check, the same failures); the answer is the version written.
Result<nlohmann::json> write_to_target(const WriteTarget& target, std::string_view bytes);

/// Reads the file at `path` whole, as the plain read does (the same failures),
/// and keeps its bytes under a new ticket of the window `owner`. The answer is
/// {url: `origin` + the ticket's path, size: the byte count}. Slow for a
/// large file: run it off the interface thread.
Result<nlohmann::json> read_into_ticket(const std::filesystem::path& path, FileTickets& tickets,
                                        const std::string& owner, std::string_view origin);

}  // namespace quillora
