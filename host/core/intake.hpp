#pragma once
// How file names reach the program from outside: command-line arguments of
// the first and of later launches, and URI lists of dropped files. Everything
// here turns outside bytes into absolute paths as UTF-8 text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

/// The local path a `file:` URI names ("file:///a", "file://localhost/a",
/// "file:/a"), percent-decoded; nothing for other URIs, remote hosts, an
/// escaped "/" or NUL, or a malformed escape. The bytes are not checked as UTF-8.
std::optional<std::string> file_uri_to_path(std::string_view uri);

/// True when `text` starts with a URI scheme followed by "//" ("https://…").
bool looks_like_uri(std::string_view text);

/// The first argument after the program path that is empty or does not begin
/// with "-"; nothing when there is none.
std::optional<std::string> first_file_arg(const std::vector<std::string>& args);

/// A later launch's file argument as the running instance should see it: ""
/// stays ""; a `file:` URI becomes its path; another URI stays as it is; a
/// path is made absolute against `cwd`, the launch's working folder.
std::string resolve_file_arg(std::string_view arg, std::string_view cwd);

/// The file a first launch was asked to open: the first argument after the
/// program path, not beginning with "-", that names a local file (a path,
/// made absolute against `cwd`, or a `file:` URI). Empty arguments and other
/// URIs name no file and are passed over.
std::optional<std::string> first_launch_file(const std::vector<std::string>& args, std::string_view cwd);

/// The local paths of a `text/uri-list` (what a file manager's drag carries),
/// in order; comments, blank lines and URIs that are not local files are left out.
std::vector<std::string> parse_uri_list(std::string_view text);

}  // namespace quillora
