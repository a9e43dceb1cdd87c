#pragma once
// The URL scheme under which our pages show files beside a document (images,
// video, audio), named by their absolute path.

#include <optional>
#include <string>
#include <string_view>

namespace quillora {

inline constexpr const char* kLocalFileScheme = "quillora-file";

/// The absolute path that the path part of a local-file URL names: the page
/// writes "/" followed by the percent-encoded path ("/%2Fhome%2Fu%2Fa.png");
/// a plain "/home/u/a.png" works too. Nothing for escapes of NUL, malformed
/// escapes or relative paths.
std::optional<std::string> local_file_from_url_path(std::string_view url_path);

/// The media type a local file is served with, by its ending (any case);
/// nothing for files that are not images, video, audio or fonts, which are
/// never served: a document's folder may hold pages and scripts.
std::optional<std::string_view> local_media_type(std::string_view path);

}  // namespace quillora
