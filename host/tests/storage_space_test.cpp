/*
 * Checks the free-space query on a folder that does not exist yet and on a small tmpfs before and
 * after it is filled up.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "core/storage_space.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

TEST(StorageSpaceTest, AFolderNotMadeYetCountsTheDiskItWillBeOn) {
  TempDir dir;
  auto later = free_bytes_at(dir.path() / "webview" / "localstorage");
  ASSERT_TRUE(later.ok()) << later.error();
  EXPECT_GT(later.value(), 0u);

  ScopedEnv data("XDG_DATA_HOME", dir.path().string());
  auto folder = webview_data_folder();
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->filename(), "webview");
  EXPECT_EQ(folder->parent_path().parent_path(), dir.path());
}

TEST(StorageSpaceTest, AFullDiskHasNoRoomLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempDir dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directory(disk);
  if (::mount("quillora-test", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  }
  // The webview folder is never made, so both measurements also go through the lookup for a
  // missing path.
  auto empty = free_bytes_at(disk / "webview");
  {
    std::ofstream fill(disk / "fill", std::ios::binary);
    const std::string block(64 << 10, 'x');
    // 32 blocks of 64 KiB are 2 MiB, twice the disk. The flush makes a full disk show in the
    // stream state, which ends the loop.
    for (int i = 0; i < 32 && fill; ++i) fill << block << std::flush;
  }
  auto full = free_bytes_at(disk / "webview");
  ::umount2(disk.c_str(), MNT_DETACH);
  // Checked only after the unmount, so that a failed assertion cannot leave the disk mounted.
  ASSERT_TRUE(empty.ok() && full.ok());
  EXPECT_GT(empty.value(), 512u << 10);
  EXPECT_EQ(full.value(), 0u);
}

}  // namespace
}  // namespace quillora
