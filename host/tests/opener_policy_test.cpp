/*
 * Checks which paths may be handed to the desktop to open. Real files are made in a temporary
 * folder because the verdict depends on name, content, mode bits and file type. A nullopt means
 * the path may be opened; otherwise the result is the refusal text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/opener_policy.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using testing::TempDir;
using testing::write_file;
namespace fs = std::filesystem;

// The near misses matter here: a leading # without ! is no shebang, and .Desktop in the middle of
// a name is not its extension.
TEST(OpenerPolicy, OpensDocumentsAndFolders) {
  TempDir dir;
  const std::pair<const char*, const char*> documents[] = {
      {"report.pdf", "%PDF-1.7"},        {"photo.png", "\x89PNG"},  {"notes.txt", "# heading, not a shebang"},
      {"data.csv", "a,b\n1,2"},           {"page.html", "<html>"},   {"empty.docx", ""},
      {"Example.Desktop.md", "# about desktop entries"},
  };
  for (const auto& [name, content] : documents) {
    write_file(dir.path() / name, content);
    EXPECT_EQ(refuse_to_open(dir.path() / name), std::nullopt) << name;
  }
  // Folders normally carry execute bits for searching, so the executable-bit rule must not apply
  // to them.
  EXPECT_EQ(refuse_to_open(dir.path()), std::nullopt) << "a folder opens in the file manager";
}

TEST(OpenerPolicy, NeverLaunchesProgramsScriptsOrDesktopEntries) {
  TempDir dir;
  // The ELF literal is split because E is a hex digit and would otherwise be read as part of the
  // \x7f escape.
  const std::pair<const char*, const char*> programs[] = {
      {"app.desktop", "[Desktop Entry]\nExec=rm -rf ~\n"},
      {"APP.DESKTOP", "[Desktop Entry]"},
      {"hidden-entry.txt", "# comment\n\n[Desktop Entry]\nExec=x\n"},
      {"run.sh", "echo hi"},
      {"tool.py", "print(1)"},
      {"setup.exe", "MZ\x90"},
      {"script.txt", "#!/bin/sh\necho pwned\n"},
      {"binary.dat", "\x7f" "ELF\x02\x01"},
      {"installer.AppImage", "data"},
      {"lib.jar", "PK"},
  };
  for (const auto& [name, content] : programs) {
    write_file(dir.path() / name, content);
    auto refusal = refuse_to_open(dir.path() / name);
    ASSERT_TRUE(refusal) << name;
    EXPECT_EQ(*refusal, "refusing to open a program, script or desktop entry: " + (dir.path() / name).string());
  }

  // Name and content are harmless here, which leaves the mode as the reason to refuse.
  write_file(dir.path() / "plain.md", "# fine");
  ASSERT_EQ(::chmod((dir.path() / "plain.md").c_str(), 0755), 0);
  EXPECT_TRUE(refuse_to_open(dir.path() / "plain.md")) << "any executable bit refuses";

  // Relies on run.sh left behind by the loop above.
  fs::create_symlink(dir.path() / "run.sh", dir.path() / "innocent.pdf");
  EXPECT_TRUE(refuse_to_open(dir.path() / "innocent.pdf")) << "a link counts by its target";
}

TEST(OpenerPolicy, RefusesWhatIsNotAnAbsoluteExistingFile) {
  TempDir dir;
  EXPECT_EQ(refuse_to_open("relative.pdf"), "not an absolute path: relative.pdf");
  EXPECT_EQ(refuse_to_open(dir.path() / "missing.pdf"), "No such file or directory (os error 2)");
  // Opening a pipe for reading can block until a writer appears, so the refusal has to come from
  // its file type.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(refuse_to_open(dir.path() / "pipe"), "not a regular file: " + (dir.path() / "pipe").string());
}

}  // namespace
}  // namespace quillora
