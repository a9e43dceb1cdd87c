// Saves that must never lose the old text: on a full disk, and when killed
// half-way. The small-disk cases mount their own 1 MB tmpfs, so they need root.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "core/file_io.hpp"
#include "core/in_place_write.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

constexpr std::size_t kKiB = 1024;

// Lines of one repeated letter: a mix of two such texts equals neither.
std::string text_of(std::size_t size, char letter) {
  std::string text(size, letter);
  for (std::size_t i = 63; i < size; i += 64) text[i] = '\n';
  return text;
}

enum class Kind { Plain, HardLinked, UnwritableFolder };

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::Plain: return "plain file";
    case Kind::HardLinked: return "hard-linked file";
    case Kind::UnwritableFolder: return "file in an unwritable folder";
  }
  return "";
}

ino_t inode_of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Every name under `folder` that a save makes for itself (temporary files, backups).
std::vector<fs::path> save_leftovers(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().find(".quillora-") != std::string::npos) found.push_back(it->path());
  }
  return found;
}

// A document to save, and the name under which the same file is also seen
// (another hard link, or its real place under a bind mount); empty for a plain file.
struct Document {
  fs::path save_as;
  fs::path also_seen_as;
};

class SmallDiskSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a 1 MB tmpfs needs root; running as uid " << ::geteuid();
    disk_ = root_.path() / "disk";
    fs::create_directory(disk_);
    if (!mount_tmpfs(disk_, "size=1m")) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    // The data folder shares the small disk, so a backup put there competes for the same space.
    data_env_.emplace("XDG_DATA_HOME", (disk_ / "data").string());
  }

  // Unmounts everything, also after a failed check.
  void TearDown() override {
    while (!mounts_.empty()) unmount_last();
  }

  bool mount_tmpfs(const fs::path& at, const char* options) {
    if (::mount("quillora-test", at.c_str(), "tmpfs", 0, options) != 0) return false;
    mounts_.push_back(at);
    return true;
  }
  void unmount_last() {
    ::umount2(mounts_.back().c_str(), MNT_DETACH);
    mounts_.pop_back();
  }

  // Lays out a document holding `text` as `kind` asks, on the small disk.
  Document make_document(Kind kind, const std::string& text) {
    const fs::path docs = disk_ / "docs";
    fs::create_directories(docs);
    write_file(docs / "doc.md", text);
    ::chmod((docs / "doc.md").c_str(), 0640);
    switch (kind) {
      case Kind::Plain:
        return {docs / "doc.md", {}};
      case Kind::HardLinked:
        fs::create_hard_link(docs / "doc.md", docs / "other.md");
        return {docs / "doc.md", docs / "other.md"};
      case Kind::UnwritableFolder: {
        // Root ignores permission bits, so the folder is a read-only file
        // system instead, and the document a file of the small disk bound
        // (read-write) onto a name in it: nothing can be created beside it,
        // yet the file itself can be written.
        const fs::path folder = root_.path() / "readonly";
        fs::create_directories(folder);
        if (!mount_tmpfs(folder, "size=64k")) ADD_FAILURE() << "tmpfs: " << std::strerror(errno);
        write_file(folder / "doc.md", "");
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
          ADD_FAILURE() << "remount read-only: " << std::strerror(errno);
        }
        if (::mount((docs / "doc.md").c_str(), (folder / "doc.md").c_str(), nullptr, MS_BIND, nullptr) == 0) {
          mounts_.push_back(folder / "doc.md");
        } else {
          ADD_FAILURE() << "bind mount: " << std::strerror(errno);
        }
        int probe = ::open((folder / "probe").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_LT(probe, 0) << "root could still create a file in the read-only folder";
        if (probe >= 0) ::close(probe);
        return {folder / "doc.md", docs / "doc.md"};
      }
    }
    return {};
  }

  // Removes every document and backup, leaving the small disk empty.
  void clear_disk() {
    while (mounts_.size() > 1) unmount_last();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(disk_)) fs::remove_all(entry.path(), ec);
  }

  unsigned long free_blocks() const {
    struct statvfs vfs {};
    ::statvfs(disk_.c_str(), &vfs);
    return vfs.f_bfree;
  }

  TempDir root_;
  fs::path disk_;
  std::vector<fs::path> mounts_;
  std::optional<ScopedEnv> data_env_;
};

TEST_F(SmallDiskSaveTest, AWriteThatDoesNotFitFailsAndKeepsTheOldText) {
  struct Sizes {
    const char* what;
    std::size_t old_size;
    std::size_t new_size;
    bool fits;
  };
  const Sizes sizes[] = {
      {"grows and fits", 300 * kKiB, 400 * kKiB, true},
      {"shrinks", 300 * kKiB, 100 * kKiB, true},
      {"is larger than the disk", 300 * kKiB, 1200 * kKiB, false},
      {"fits alone but not beside a copy of the old text", 400 * kKiB, 700 * kKiB, false},
  };
  for (Kind kind : {Kind::Plain, Kind::HardLinked, Kind::UnwritableFolder}) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(kind_name(kind)) + ", new text " + size.what);
      const std::string old_text = text_of(size.old_size, 'o');
      const std::string new_text = text_of(size.new_size, 'n');
      const Document doc = make_document(kind, old_text);
      const ino_t inode = inode_of(doc.save_as);
      const unsigned long free_before = free_blocks();

      const Status saved = write_file_atomically(doc.save_as, new_text);

      const std::string& expected = size.fits ? new_text : old_text;
      EXPECT_EQ(saved.ok(), size.fits) << (saved.ok() ? "" : saved.error());
      if (!size.fits && !saved.ok()) {
        EXPECT_EQ(saved.error(), "No space left on device (os error 28)");
      }
      EXPECT_TRUE(read_file(doc.save_as) == expected) << "the file holds " << read_file(doc.save_as).size() << " bytes";
      if (!doc.also_seen_as.empty()) {
        EXPECT_TRUE(read_file(doc.also_seen_as) == expected) << "the other name sees the same text";
        EXPECT_EQ(inode_of(doc.save_as), inode) << "the file stays one file";
        EXPECT_EQ(inode_of(doc.also_seen_as), inode);
      }
      struct stat st {};
      ASSERT_EQ(::stat(doc.save_as.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u) << "the mode is kept";
      EXPECT_EQ(save_leftovers(disk_), std::vector<fs::path>{}) << "no temporary file or backup is left";
      if (!size.fits) {
        EXPECT_EQ(free_blocks(), free_before) << "reserved space is given back";
      }
      clear_disk();
    }
  }
}

// Runs a save in a child and waits for it; the wall time it took.
template <class Save>
std::chrono::steady_clock::duration time_of_uninterrupted(const Save& save) {
  const auto started = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) _exit(save() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  return std::chrono::steady_clock::now() - started;
}

TEST_F(SmallDiskSaveTest, AKilledSaveLeavesTheOldTextTheNewOrTheOldInABackup) {
  const std::string old_text = text_of(64 * kKiB, 'o');
  const std::string new_text = text_of(96 * kKiB, 'n');
  std::mt19937 rng(20240612);
  for (Kind kind : {Kind::Plain, Kind::HardLinked}) {
    SCOPED_TRACE(kind_name(kind));
    const Document doc = make_document(kind, old_text);
    const ino_t inode = inode_of(doc.save_as);
    const fs::path folder = doc.save_as.parent_path();
    auto save = [&] { return write_file_atomically(doc.save_as, new_text).ok(); };
    // The kills spread over one save's length on this machine, so that they
    // land before, during and after it; what is checked holds for any moment.
    const auto span = time_of_uninterrupted(save);
    write_file(doc.save_as, old_text);
    const long span_us = std::chrono::duration_cast<std::chrono::microseconds>(span).count();
    std::uniform_int_distribution<long> delay_us(0, span_us * 5 / 4);
    std::map<std::string, int> outcomes;
    for (int round = 0; round < 200; ++round) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) _exit(save() ? 0 : 1);
      ::usleep(static_cast<useconds_t>(delay_us(rng)));
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);

      const std::string now = read_file(doc.save_as);
      std::optional<std::string> backup;
      for (const auto& left : save_leftovers(folder)) {
        if (left.filename().string().find(".quillora-backup") == std::string::npos) continue;
        EXPECT_FALSE(backup) << "one save keeps one backup";
        backup = read_file(left);
        EXPECT_TRUE(*backup == old_text) << "round " << round << ": a backup holds the whole old text";
      }
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round << ": the save failed";
        EXPECT_TRUE(now == new_text) << "round " << round << ": a finished save left " << now.size() << " bytes";
        EXPECT_FALSE(backup) << "round " << round << ": a finished save removes its backup";
      }
      if (now == old_text) {
        ++outcomes["old text"];
      } else if (now == new_text) {
        ++outcomes["new text"];
      } else {
        ++outcomes["old text in the backup"];
        EXPECT_TRUE(backup && *backup == old_text) << "round " << round << ": " << now.size()
                                                   << " mixed bytes and no backup";
      }
      if (!doc.also_seen_as.empty()) {
        EXPECT_EQ(inode_of(doc.save_as), inode) << "round " << round;
        EXPECT_TRUE(read_file(doc.also_seen_as) == now) << "round " << round;
      }
      if (::testing::Test::HasFailure()) break;
      // Back to the old text for the next round, in place so the links hold.
      write_file(doc.save_as, old_text);
      for (const auto& left : save_leftovers(folder)) fs::remove(left);
    }
    std::cout << kind_name(kind) << ", kills within " << span_us * 5 / 4 << " us:";
    for (const auto& [outcome, count] : outcomes) std::cout << " " << outcome << " " << count << ";";
    std::cout << "\n";
    clear_disk();
  }
}

TEST(InPlaceSaveTest, ABackupLeftByAnEarlierSaveIsNeverReplaced) {
  TempDir dir;
  const fs::path doc = dir.path() / "doc.md";
  write_file(doc, "mixed text after a crash");
  fs::create_hard_link(doc, dir.path() / "other.md");
  write_file(backup_beside(doc), "the text before the crash");

  ASSERT_TRUE(write_file_atomically(doc, "new text").ok());
  EXPECT_EQ(read_file(dir.path() / "other.md"), "new text");
  EXPECT_EQ(read_file(backup_beside(doc)), "the text before the crash");
  EXPECT_EQ(save_leftovers(dir.path()), std::vector<fs::path>{backup_beside(doc)});
}

TEST(InPlaceSaveTest, DataFolderBackupsAreNamedPerDocumentPath) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir.path().string());
  const fs::path backups = dir.path() / "com.vardin.quillora" / "backups";
  auto a = backup_in_data_folder("/notes/a/doc.md");
  auto b = backup_in_data_folder("/notes/b/doc.md");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent_path(), backups);
  EXPECT_NE(*a, *b) << "two documents of one name keep apart";
  const std::string name = a->filename().string();
  EXPECT_EQ(name.size(), 16 + std::string("-doc.md.quillora-backup").size()) << name;
  EXPECT_EQ(name.substr(16), "-doc.md.quillora-backup");
  EXPECT_EQ(backup_in_data_folder("/notes/a/../a/doc.md"), a) << "one path, one name";

  const std::string long_name(300, 'x');
  auto cut = backup_in_data_folder("/notes/" + long_name);
  ASSERT_TRUE(cut);
  EXPECT_LE(cut->filename().string().size(), 255u) << "a long document name still makes a valid name";
}

}  // namespace
}  // namespace quillora
