/*
 * Runs the file commands against a temporary folder and checks both the answer and what is left on
 * disk. Each test sends a command name and JSON arguments through the fixture's run(), which asks
 * the fixture's scope about paths and folds the reply into an Outcome. The exact error texts are
 * compared because they are what the page receives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "core/base64.hpp"
#include "core/file_version.hpp"
#include "core/fs_plugin.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using nlohmann::json;
using testing::read_file;
using testing::TempDir;
using testing::write_file;
namespace fs = std::filesystem;

struct Outcome {
  bool ok;
  json value;  // the result, or the failure text
};

class FsPluginTest : public ::testing::Test {
 protected:
  Outcome run(std::string_view command, json args) {
    // The lambda looks up admits_ when it is called, so a test can replace the scope at any time
    // before run(). A command that is not handled here returns no value, which becomes "not
    // served".
    auto out = run_fs_command(command, args, [this](std::string_view p) { return admits_(p); });
    if (!out) return {false, "not served"};
    if (out->ok()) return {true, out->value()};
    return {false, out->error()};
  }
  std::string at(const char* name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
  std::function<bool(std::string_view)> admits_ = [](std::string_view) { return true; };
};

TEST_F(FsPluginTest, ReadsTextAsTheBrowserDecodesIt) {
  // Only a leading BOM goes; line ends stay as they are. E9 opens a three-byte character but a
  // space follows, so it becomes one replacement, and so does the cut-off E2 82 before A.
  const std::pair<std::string, std::string> cases[] = {
      {"# Title\r\nbody\n", "# Title\r\nbody\n"},
      {"\xEF\xBB\xBF# With BOM", "# With BOM"},
      {"caf\xE9 \xE2\x82\x41", "caf\xEF\xBF\xBD \xEF\xBF\xBD" "A"},
      {"", ""},
  };
  for (const auto& [bytes, text] : cases) {
    write_file(at("t.md"), bytes);
    auto out = run("read_text_file", {{"path", at("t.md")}});
    ASSERT_TRUE(out.ok) << out.value;
    EXPECT_EQ(out.value, text);
  }
}

TEST_F(FsPluginTest, BytesRoundTripThroughBase64) {
  // The length is given because the first byte is NUL, where a plain C string would end.
  std::string bytes("\x00\x01\xFF\xFEpng\r\n", 9);
  ASSERT_TRUE(run("write_file", {{"path", at("img.png")}, {"data", base64_encode(bytes)}}).ok);
  EXPECT_EQ(read_file(at("img.png")), bytes);
  auto back = run("read_file", {{"path", at("img.png")}});
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(base64_decode(back.value.get<std::string>()), bytes);

  // The data has to be decoded before the file is opened for writing, or bad input would leave an
  // emptied file behind.
  auto bad = run("write_file", {{"path", at("img.png")}, {"data", "not base64!"}});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(read_file(at("img.png")), bytes) << "a refused write leaves the file alone";
}

TEST_F(FsPluginTest, WritesReplaceWholeFilesAndKeepModesAndLinks) {
  // The old text is longer than the new one, so a write that did not cut the file would leave a
  // visible tail.
  write_file(at("doc.md"), "old content that is longer than the new one");
  ASSERT_EQ(::chmod(at("doc.md").c_str(), 0640), 0);
  ASSERT_TRUE(run("write_text_file", {{"path", at("doc.md")}, {"contents", "new"}}).ok);
  EXPECT_EQ(read_file(at("doc.md")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(at("doc.md").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  fs::create_symlink(at("doc.md"), at("link.md"));
  ASSERT_TRUE(run("write_text_file", {{"path", at("link.md")}, {"contents", "through the link"}}).ok);
  EXPECT_TRUE(fs::is_symlink(at("link.md"))) << "the link stays a link";
  EXPECT_EQ(read_file(at("doc.md")), "through the link");

  // Renaming a new file over hard.md would give that name an inode of its own, and doc.md would
  // still read "through the link". Seeing the new text under both names shows that the shared
  // inode was written.
  fs::create_hard_link(at("doc.md"), at("hard.md"));
  ASSERT_TRUE(run("write_text_file", {{"path", at("hard.md")}, {"contents", "both names"}}).ok);
  EXPECT_EQ(read_file(at("doc.md")), "both names") << "hard links keep sharing the content";

  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".quillora-"), std::string::npos) << "no temporary file is left";
  }
}

TEST_F(FsPluginTest, AFileWhoseModeForbidsWritingIsRefusedAndKept) {
  // The same answer for the file's owner and for the superuser.
  const std::pair<mode_t, bool> modes[] = {{0444, false}, {0400, false}, {0644, true}, {0200, true}};
  for (const auto& [mode, writable] : modes) {
    for (const char* name : {"plain.md", "link.md", "hard.md"}) {
      // The names are removed, not overwritten: an owner could not write over a file left at 0444,
      // whereas deleting depends on the folder's permissions. All three names then lead to one
      // inode, so one chmod covers them.
      fs::remove(at("plain.md"));
      fs::remove(at("link.md"));
      fs::remove(at("hard.md"));
      write_file(at("plain.md"), "outside text");
      fs::create_symlink(at("plain.md"), at("link.md"));
      fs::create_hard_link(at("plain.md"), at("hard.md"));
      ASSERT_EQ(::chmod(at("plain.md").c_str(), mode), 0);
      auto out = run("write_text_file", {{"path", at(name)}, {"contents", "mine"}});
      EXPECT_EQ(out.ok, writable) << std::oct << mode << " " << name << ": " << out.value;
      EXPECT_EQ(read_file(at("plain.md")), writable ? "mine" : "outside text") << std::oct << mode << " " << name;
      if (!writable) {
        EXPECT_EQ(out.value, "Permission denied (os error 13)");
      }
      struct stat st {};
      ASSERT_EQ(::stat(at("plain.md").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, mode) << "the mode stays";
    }
  }
}

TEST_F(FsPluginTest, AWriteExpectingAVersionLeavesAFileChangedSinceAlone) {
  // Without a version the options key is left out entirely, which is the case where nothing is
  // compared.
  auto write = [&](const std::string& contents, std::optional<json> expect) {
    json args = {{"path", at("doc.md")}, {"contents", contents}};
    if (expect) args["options"] = {{"expectVersion", *expect}};
    return run("write_text_file", args);
  };
  write_file(at("doc.md"), "read");
  auto read_version = file_version(at("doc.md"));
  ASSERT_TRUE(read_version.ok() && read_version.value());
  auto mine = write("mine", json(*read_version.value()));
  ASSERT_TRUE(mine.ok) << mine.value;
  EXPECT_EQ(mine.value, json(*file_version(at("doc.md")).value())) << "the answer is the version written";

  // Another program appends, then another replaces the file by a rename.
  write_file(at("doc.md"), "mine, and theirs");
  // mine.value is the version answered by the previous write, the way an editor would carry it
  // from save to save. The file has been changed since, so the write must stop before touching it.
  auto refused = write("mine again", mine.value);
  EXPECT_EQ(refused.value, "FILE_CHANGED_ON_DISK");
  EXPECT_EQ(read_file(at("doc.md")), "mine, and theirs");
  write_file(at("new.md"), "mine");
  // Takes the version of the longer text just before new.md replaces that file. The refused write
  // must leave the newcomer's "mine" in place.
  const json before_rename = *file_version(at("doc.md")).value();
  ASSERT_EQ(::rename(at("new.md").c_str(), at("doc.md").c_str()), 0);
  EXPECT_EQ(write("mine again", before_rename).value, "FILE_CHANGED_ON_DISK");
  EXPECT_EQ(read_file(at("doc.md")), "mine");

  // A file deleted meanwhile is written again; without the option nothing is compared.
  fs::remove(at("doc.md"));
  // An old version does not block this write: there is no file whose changes could be lost.
  EXPECT_TRUE(write("back", mine.value).ok);
  EXPECT_EQ(read_file(at("doc.md")), "back");
  write_file(at("doc.md"), "theirs");
  EXPECT_TRUE(write("over it", std::nullopt).ok);
  EXPECT_EQ(read_file(at("doc.md")), "over it");
  EXPECT_FALSE(write("x", json(3)).ok) << "the version is text";
}

TEST_F(FsPluginTest, RefusesToWriteOverFoldersAndIntoMissingFolders) {
  fs::create_directory(at("folder"));
  auto over_folder = run("write_text_file", {{"path", at("folder")}, {"contents", "x"}});
  EXPECT_FALSE(over_folder.ok);
  EXPECT_EQ(over_folder.value, "Is a directory (os error 21)");
  // Writing does not create missing parent folders; that is left to mkdir with recursive.
  auto missing = run("write_text_file", {{"path", at("no/such/a.md")}, {"contents", "x"}});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.value, "No such file or directory (os error 2)");
}

TEST_F(FsPluginTest, NeverBlocksOnANamedPipe) {
  // Opening a pipe normally waits for the other end, and here nobody opens it. Both commands must
  // come back with an error; a blocked open would hang the test at that call, and the time limit
  // catches one that is merely slow.
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  auto started = std::chrono::steady_clock::now();
  auto read = run("read_text_file", {{"path", at("pipe")}});
  auto wrote = run("write_text_file", {{"path", at("pipe")}, {"contents", "x"}});
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(wrote.ok);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(FsPluginTest, RenameWithoutReplaceNeverOverwrites) {
  write_file(at("a.md"), "A");
  write_file(at("b.md"), "B");
  // With noReplace an existing target is an error and both files keep their content. Without the
  // option, as in the last step, the target is replaced.
  auto refused = run("rename", {{"oldPath", at("a.md")}, {"newPath", at("b.md")}, {"options", {{"noReplace", true}}}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "File exists (os error 17)");
  EXPECT_EQ(read_file(at("a.md")), "A");
  EXPECT_EQ(read_file(at("b.md")), "B");

  ASSERT_TRUE(run("rename", {{"oldPath", at("a.md")}, {"newPath", at("c.md")}, {"options", {{"noReplace", true}}}}).ok);
  EXPECT_FALSE(fs::exists(at("a.md")));
  EXPECT_EQ(read_file(at("c.md")), "A");

  ASSERT_TRUE(run("rename", {{"oldPath", at("c.md")}, {"newPath", at("b.md")}}).ok) << "a plain rename replaces";
  EXPECT_EQ(read_file(at("b.md")), "A");
}

TEST_F(FsPluginTest, ExistsAndMkdir) {
  EXPECT_EQ(run("exists", {{"path", at("x")}}).value, false);
  // x does not exist yet, so making x/y needs recursive, which creates both levels and also
  // accepts a folder that is already there. Without it, an existing folder is an error.
  auto flat = run("mkdir", {{"path", at("x/y")}});
  EXPECT_FALSE(flat.ok) << "without recursive the parent must exist";
  ASSERT_TRUE(run("mkdir", {{"path", at("x/y")}, {"options", {{"recursive", true}}}}).ok);
  ASSERT_TRUE(run("mkdir", {{"path", at("x/y")}, {"options", {{"recursive", true}}}}).ok) << "existing is fine";
  EXPECT_EQ(run("exists", {{"path", at("x/y")}}).value, true);
  auto again = run("mkdir", {{"path", at("x/y")}});
  EXPECT_EQ(again.value, "File exists (os error 17)");
}

TEST_F(FsPluginTest, ChecksArgumentsAndPaths) {
  // The fixture's scope admits every path here, so these errors come from the checks on arguments
  // and paths alone. The length 8 keeps the NUL inside "/tmp/a", NUL, "b". The last two commands
  // have valid arguments and are simply not handled.
  const std::tuple<const char*, json, std::string> cases[] = {
      {"read_text_file", json::object(), "invalid args `path` for command `read_text_file`: missing required key path"},
      {"read_text_file", {{"path", 3}}, "invalid args `path` for command `read_text_file`: expected a string, found number"},
      {"read_text_file", {{"path", "notes.md"}}, "path must be absolute: notes.md"},
      {"read_text_file", {{"path", std::string("/tmp/a\0b", 8)}}, "invalid path: contains NUL"},
      {"write_text_file", {{"path", "/tmp/x"}}, "invalid args `contents` for command `write_text_file`: missing required key contents"},
      {"rename", {{"oldPath", "/a"}, {"newPath", "/b"}, {"options", {{"noReplace", "yes"}}}},
       "invalid args `noReplace` for command `rename`: expected a boolean, found string"},
      {"remove", {{"path", "/tmp/x"}}, "not served"},
      {"read_dir", {{"path", "/tmp"}}, "not served"},
  };
  for (const auto& [cmd, args, error] : cases) {
    auto out = run(cmd, args);
    EXPECT_FALSE(out.ok) << cmd;
    EXPECT_EQ(out.value, error) << cmd;
  }
}

TEST_F(FsPluginTest, TheScopeJudgesWhereAPathReallyLeads) {
  fs::create_directory(at("inside"));
  write_file(at("outside.md"), "secret");
  fs::create_symlink(at("outside.md"), at("inside/link.md"));
  const std::string inside = at("inside");
  // The slash is part of the prefix, so a neighbour such as "inside2" would not be admitted.
  admits_ = [inside](std::string_view p) { return p.substr(0, inside.size() + 1) == inside + "/"; };

  EXPECT_EQ(run("read_text_file", {{"path", at("outside.md")}}).value, "forbidden path: " + at("outside.md"));
  // As text this path starts with the admitted folder, and so does the link below. Both lead to
  // outside.md, so the scope must be asked about the resolved place, while the error repeats the
  // path as it was given.
  EXPECT_EQ(run("read_text_file", {{"path", at("inside/../outside.md")}}).value,
            "forbidden path: " + at("inside/../outside.md"));
  EXPECT_EQ(run("read_text_file", {{"path", at("inside/link.md")}}).value, "forbidden path: " + at("inside/link.md"));
  EXPECT_TRUE(run("write_text_file", {{"path", at("inside/new.md")}, {"contents", "ok"}}).ok);
  // The source is admitted but the target is not: a rename needs both, or it could carry files out
  // of the scope.
  EXPECT_FALSE(run("rename", {{"oldPath", at("inside/new.md")}, {"newPath", at("moved.md")}}).ok);
  EXPECT_TRUE(fs::exists(at("inside/new.md")));
}

}  // namespace
}  // namespace quillora
