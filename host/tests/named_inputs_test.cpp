// Files the user names that are no regular file: every command that reads
// one fails at once, before a byte is read, instead of waiting on a pipe
// with no writer or reading a device without end.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/conversion.hpp"
#include "core/fs_plugin.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;
using quillora::testing::TempDir;
using quillora::testing::within_deadline;

const std::string kStartFailed = "pandoc 실행에 실패했습니다: ";
const std::string kPdfFailed = "PDF 변환에 실패했습니다: ";

// The failure text of a call, "" when it succeeded.
using Call = std::function<std::string(const std::string& path)>;

std::string failure_of(const Result<std::string>& r) { return r.ok() ? "" : r.error(); }

TEST(NamedInputTest, WhatIsNoRegularFileFailsAtOnce) {
  TempDir dir;
  const std::string pipe = (dir.path() / "p.pdf").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = (dir.path() / "folder.docx").string();
  fs::create_directory(folder);
  const std::string device = "/dev/zero";

  const Call pdf = [](const std::string& p) { return failure_of(import_pdf(p)); };
  const Call pandoc = [](const std::string& p) { return failure_of(import_pandoc(p)); };
  const Call read = [](const std::string& p) {
    auto r = run_fs_command("read_file", {{"path", p}}, [](std::string_view) { return true; });
    return r->ok() ? "" : r->error();
  };
  const Call export_to = [](const std::string& p) {
    auto s = export_pandoc("# x", "html", p);
    return s.ok() ? "" : s.error();
  };
  const struct {
    const char* command;
    const Call& call;
    std::string path;
    std::string expected;
  } cases[] = {
      {"import_pdf", pdf, pipe, kPdfFailed + "not a regular file: " + pipe},
      {"import_pdf", pdf, folder, kPdfFailed + "not a regular file: " + folder},
      {"import_pdf", pdf, device, kPdfFailed + "not a regular file: " + device},
      {"import_pandoc", pandoc, pipe, kStartFailed + "not a regular file: " + pipe},
      {"import_pandoc", pandoc, folder, kStartFailed + "not a regular file: " + folder},
      {"import_pandoc", pandoc, device, kStartFailed + "not a regular file: " + device},
      {"read_file", read, pipe, "not a regular file: " + pipe},
      {"read_file", read, folder, "Is a directory (os error 21)"},
      {"read_file", read, device, "not a regular file: " + device},
      // Pandoc would wait forever to open a pipe for writing.
      {"export_pandoc", export_to, pipe, kStartFailed + "not a regular file: " + pipe},
  };
  for (const auto& c : cases) {
    // A call that waits on the pipe ends the test program instead of hanging it.
    const std::string failure = within_deadline<std::string>(30, [&] { return c.call(c.path); });
    EXPECT_EQ(failure, c.expected) << c.command << " " << c.path;
  }
}

}  // namespace
}  // namespace quillora
