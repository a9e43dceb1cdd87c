#pragma once
// The file-system commands the interface calls ("plugin:fs|…"), without any
// display: argument checks, the path scope of the call, and the operations.
//
//   read_file        {path}                                   → base64 text of the bytes
//   read_text_file   {path}                                   → text (UTF-8, invalid bytes as U+FFFD, no BOM)
//   write_file       {path, data: base64 text, options?: {expectVersion?}} → version text of the file written
//   write_text_file  {path, contents, options?: {expectVersion?}}          → version text of the file written
//   exists           {path}                                   → boolean
//   rename           {oldPath, newPath, options?: {noReplace?}} → null
//   mkdir            {path, options?: {recursive?}}           → null

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/result.hpp"

namespace quillora {

/// Whether the call's path scope admits an absolute path.
using PathScope = std::function<bool(std::string_view path)>;

/// Runs the file-system command `command` (the part after "|"). Nothing when
/// this host does not serve that command.
std::optional<Result<nlohmann::json>> run_fs_command(std::string_view command, const nlohmann::json& args,
                                                     const PathScope& admits);

}  // namespace quillora
