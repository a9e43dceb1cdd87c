/*
 * Checks how launch arguments, file URIs and the text of a drag become local path strings. The
 * tests run tables of literal input and create no files, so the paths need not exist. Where a row
 * expects nullopt, nothing usable was named, which is not the same as an empty string.
 */
#include <gtest/gtest.h>

#include "core/intake.hpp"

namespace quillora {
namespace {

using Args = std::vector<std::string>;

// An empty host or localhost means this machine; a host that merely starts with localhost does
// not. An encoded slash is refused because decoding it would split one name in two, and %00
// because a zero byte ends a C path early.
TEST(FileUri, NamesLocalPathsOnly) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"file:///home/u/a.md", "/home/u/a.md"},
      {"file://localhost/home/u/a.md", "/home/u/a.md"},
      {"FILE://LocalHost/a.md", "/a.md"},
      {"file:/home/u/a.md", "/home/u/a.md"},
      {"file:///home/u/My%20Notes/%ED%95%9C.md", "/home/u/My Notes/한.md"},
      {"file:///a.md?x=1#top", "/a.md"},
      {"file://server/share/a.md", std::nullopt},
      {"file://localhost.evil/a.md", std::nullopt},
      {"file:///a%2Fb.md", std::nullopt},
      {"file:///a%00.md", std::nullopt},
      {"file:///a%zz.md", std::nullopt},
      {"file:///a%4", std::nullopt},
      {"file:relative.md", std::nullopt},
      {"file://", std::nullopt},
      {"https://example.com/a.md", std::nullopt},
      {"/home/u/a.md", std::nullopt},
  };
  for (const auto& [uri, expected] : cases) EXPECT_EQ(file_uri_to_path(uri), expected) << uri;
}

// The search starts after the program name, so a dash there does not matter. An empty argument is
// no flag and is returned as it is.
TEST(FirstFileArg, TakesTheFirstArgumentThatIsNotAFlag) {
  const std::pair<Args, std::optional<std::string>> cases[] = {
      {{"quillora"}, std::nullopt},
      {{"quillora", "--automation", "-v"}, std::nullopt},
      {{"quillora", "-x", "notes.md", "b.md"}, "notes.md"},
      {{"quillora", "", "b.md"}, ""},
      {{"quillora", "--flag", "--", "a.md"}, "a.md"},
      {{"-looks-like-a-flag-but-is-the-program", "a.md"}, "a.md"},
  };
  for (const auto& [args, expected] : cases) EXPECT_EQ(first_file_arg(args), expected) << ::testing::PrintToString(args);
}

// Dots are folded after joining: ../notes.md from /home/u/docs gives /home/u/notes.md. URIs that
// name nothing local come back unchanged, and the byte FF becomes U+FFFD to keep the result valid
// UTF-8.
TEST(ResolveFileArg, MakesLaterLaunchArgumentsAbsolute) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"notes.md", "/home/u/docs", "/home/u/docs/notes.md"},
      {"./sub/../notes.md", "/home/u/docs", "/home/u/docs/notes.md"},
      {"../notes.md", "/home/u/docs", "/home/u/notes.md"},
      {"/tmp//x/./a.md", "/home/u", "/tmp/x/a.md"},
      {"", "/home/u", ""},
      {"file:///tmp/My%20File.md", "/home/u", "/tmp/My File.md"},
      {"file://localhost/tmp/a.md", "/home/u", "/tmp/a.md"},
      {"https://example.com/a.md", "/home/u", "https://example.com/a.md"},
      {"file://server/a.md", "/home/u", "file://server/a.md"},
      {"한글.md", "/home/u", "/home/u/한글.md"},
      {"bad\xff.md", "/home/u", "/home/u/bad\xEF\xBF\xBD.md"},
  };
  for (const auto& [arg, cwd, expected] : cases) EXPECT_EQ(resolve_file_arg(arg, cwd), expected) << arg;
}

// Unlike first_file_arg, this search passes over empty arguments and foreign URIs. The fourth row
// skips two arguments, decodes the third and stops before d.md.
TEST(FirstLaunchFile, TakesTheFirstArgumentThatNamesALocalFile) {
  const std::pair<Args, std::optional<std::string>> cases[] = {
      {{"quillora"}, std::nullopt},
      {{"quillora", "--automation"}, std::nullopt},
      {{"quillora", "--automation", "a.md", "b.md"}, "/work/a.md"},
      {{"quillora", "", "https://x/y.md", "file:///tmp/b%20c.md", "d.md"}, "/tmp/b c.md"},
      {{"quillora", "file://server/x.md", "/abs/e.md"}, "/abs/e.md"},
      {{"quillora", "mailto://x", "ftp://h/f.md"}, std::nullopt},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(first_launch_file(args, "/work"), expected) << ::testing::PrintToString(args);
  }
}

// A comment, blank or non-local line is dropped without losing its neighbours. CRLF and LF both
// end a line.
TEST(UriList, GivesTheLocalPathsOfADrag) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"file:///home/u/a.md\r\nfile:///home/u/b%20c.txt\r\n", {"/home/u/a.md", "/home/u/b c.txt"}},
      {"file:///a.md\nfile:///b.md", {"/a.md", "/b.md"}},
      {"# a comment\r\n\r\nfile:///a.md\r\n", {"/a.md"}},
      {"https://example.com/x.md\r\nfile:///a.md\r\n", {"/a.md"}},
      {"  file:///padded.md  \r\n", {"/padded.md"}},
      {"file://otherhost/a.md\r\nfile:///ok.md", {"/ok.md"}},
      {"file:///x%2Fy.md\r\n", {}},
      {"", {}},
      {"\r\n\r\n", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_uri_list(text), expected) << text;
}

}  // namespace
}  // namespace quillora
