/*
 * Maps the path part of a local-file URL to an absolute path, and a path to the media type its
 * ending stands for. The two functions are independent and work on text alone, so neither tells
 * whether the file exists.
 */
#include "core/local_files.hpp"

#include <cctype>
#include <utility>

namespace quillora {
namespace {

// Endings are listed in lowercase because the lookup lowercases the path's ending first. The views
// point at string literals, so a returned type stays valid after the call.
constexpr std::pair<std::string_view, std::string_view> kMediaTypes[] = {
    {".png", "image/png"},   {".apng", "image/apng"}, {".jpg", "image/jpeg"},   {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},   {".webp", "image/webp"}, {".avif", "image/avif"},  {".bmp", "image/bmp"},
    {".ico", "image/x-icon"}, {".svg", "image/svg+xml"}, {".mp4", "video/mp4"}, {".m4v", "video/mp4"},
    {".webm", "video/webm"}, {".ogv", "video/ogg"},   {".mov", "video/quicktime"}, {".mp3", "audio/mpeg"},
    {".m4a", "audio/mp4"},   {".ogg", "audio/ogg"},   {".oga", "audio/ogg"},    {".wav", "audio/wav"},
    {".flac", "audio/flac"}, {".woff", "font/woff"},  {".woff2", "font/woff2"}, {".ttf", "font/ttf"},
    {".otf", "font/otf"},
};

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> local_file_from_url_path(std::string_view url_path) {
  // Drops the URL's own slash: "/%2Fhome%2Fa.png" then decodes to "/home/a.png" rather than
  // "//home/a.png".
  if (!url_path.empty() && url_path[0] == '/') url_path.remove_prefix(1);
  std::string out;
  for (std::size_t i = 0; i < url_path.size(); ++i) {
    if (url_path[i] != '%') {
      out += url_path[i];
      continue;
    }
    if (i + 2 >= url_path.size()) return std::nullopt;
    int hi = hex(url_path[i + 1]), lo = hex(url_path[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (out.find('\0') != std::string::npos) return std::nullopt;
  // The plain form "/home/a.png" lost its only slash above and gets it back here.
  if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
  // Just "/" is left for an empty URL path, "/" or "/%2F", and names no file.
  if (out.size() == 1) return std::nullopt;
  return out;
}

std::optional<std::string_view> local_media_type(std::string_view path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: in "/a.b/readme" the dot is at 2 and the
  // slash at 4, so the file has no ending.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
  std::string ending;
  for (char c : path.substr(dot)) ending += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, type] : kMediaTypes) {
    if (e == ending) return type;
  }
  return std::nullopt;
}

}  // namespace quillora
