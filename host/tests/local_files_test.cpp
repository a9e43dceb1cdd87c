/*
 * Checks the two decisions behind serving a local file by URL: which path the URL names, and which
 * media type its extension allows. Either one can answer nullopt.
 */
#include <gtest/gtest.h>

#include "core/local_files.hpp"

namespace quillora {
namespace {

// Encoded slashes are accepted here because the whole path may arrive as one encoded part:
// /%2Fhome gives /home, not //home.
TEST(LocalFileUrl, NamesAbsolutePaths) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/%2Fhome%2Fu%2Fimg.png", "/home/u/img.png"},
      {"/%2Fhome%2Fu%2FMy%20Pics%2Fa%231%3F.png", "/home/u/My Pics/a#1?.png"},
      {"/%2F%ED%99%88%2F%EC%82%AC%EC%A7%84.png", "/홈/사진.png"},
      {"/home/u/plain.png", "/home/u/plain.png"},
      {"/%2Ftmp%2Fa%00.png", std::nullopt},
      {"/%2Ftmp%2Fa%zz.png", std::nullopt},
      {"/%2Ftmp%2Fa%4", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url_path, expected] : cases) EXPECT_EQ(local_file_from_url_path(url_path), expected) << url_path;
}

// The last extension of the final name decides, in either case. A bare .png counts too, although
// std::filesystem sees no extension there.
TEST(LocalFileUrl, ServesMediaOnlyNeverPagesOrScripts) {
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"/a/photo.PNG", "image/png"},     {"/a/b.jpeg", "image/jpeg"},   {"/a/d.svg", "image/svg+xml"},
      {"/a/clip.webm", "video/webm"},    {"/a/song.mp3", "audio/mpeg"}, {"/a/font.woff2", "font/woff2"},
      {"/a/page.html", std::nullopt},    {"/a/app.js", std::nullopt},   {"/a/notes.md", std::nullopt},
      {"/a/archive.tar.gz", std::nullopt}, {"/a.png/noext", std::nullopt}, {"/a/.png", "image/png"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(local_media_type(path), type) << path;
}

}  // namespace
}  // namespace quillora
