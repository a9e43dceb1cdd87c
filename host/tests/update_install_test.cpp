// Installing a staged update over the executable in a scratch folder: the
// swap is whole or nothing, a folder that cannot be written is refused by
// name, and two installs into one folder run one after the other.

#include "core/update_install.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "signing_fixture.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Packs `data` as one gzip stream in memory.
std::string gzip(const std::string& data) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // zlib format.
  deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest possible output, so the single Z_FINISH call below can complete
  // without a loop for more space.
  std::string out(deflateBound(&z, data.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory iterator gives names in no set order; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

class UpdateInstallTest : public ::testing::Test {
 protected:
  // Every test gets a fresh key pair and an executable with known text and mode, so that any
  // change to either can be seen.
  void SetUp() override {
    ASSERT_TRUE(key_.ok());
    folder_ = dir_.path() / "app";
    fs::create_directories(folder_);
    exe_ = folder_ / "quillora";
    write_file(exe_, "old program");
    ::chmod(exe_.c_str(), 0755);
  }

  // A package staged beside the executable, signed for `version`, and the check to install it with.
  std::pair<fs::path, PackageCheck> stage(const std::string& program, const std::string& version = "1.2.3") {
    auto staged = create_staging_file(exe_);
    // ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here.
    EXPECT_TRUE(staged.ok()) << staged.error();
    const fs::path path = staged.value().path;
    write_file(path, gzip(program));
    // The signature covers the gzip bytes, not the program inside, so it has to be made after the
    // package is written. The version goes into the signed comment and also into the check, which
    // is how a mismatch between the two can be noticed.
    return {path, PackageCheck{parse_minisign_key(key_.public_b64()).value(),
                               key_.sign(path, "quillora " + version + " linux-x86_64"), version}};
  }

  testing::SigningKey key_;
  TempDir dir_;
  fs::path folder_, exe_;
};

TEST_F(UpdateInstallTest, ReplacesTheExecutableWholeAndLeavesNothingBehind) {
  auto [staged, check] = stage("#!/bin/sh\necho new program\n");
  Status installed = install_package(staged, exe_, check);
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(read_file(exe_), "#!/bin/sh\necho new program\n");
  struct stat st {};
  ASSERT_EQ(::stat(exe_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // The executable alone is left: the staged package and any temporary file must be gone.
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"quillora"});
}

TEST_F(UpdateInstallTest, RefusedPackagesLeaveTheExecutableAsItWas) {
  struct Case {
    const char* name;
    // Damages the package or its check after stage() has made a valid pair.
    std::function<void(const fs::path& staged, PackageCheck& check)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"a flipped byte after signing",
       [](const fs::path& staged, PackageCheck&) { write_file(staged, testing::flipped(read_file(staged), 12)); },
       "signature"},
      {"signed for another version", [](const fs::path&, PackageCheck& c) { c.version = "1.2.4"; }, "signature"},
      {"a signature that is not base64", [](const fs::path&, PackageCheck& c) { c.signature = "%%%"; }, "signature"},
      {"a signed file that is not gzip",
       [this](const fs::path& staged, PackageCheck& c) {
         write_file(staged, "plain text, not gzip");
         // Signed again after the change, so that the signature holds and the install gets as far
         // as unpacking. Without this the case would stop at the signature and never test the gzip
         // error.
         c.signature = key_.sign(staged, "quillora 1.2.3 linux-x86_64");
       },
       "gzip"},
      {"a signed gzip cut short",
       [this](const fs::path& staged, PackageCheck& c) {
         std::string bytes = read_file(staged);
         // Half of the stream keeps a valid gzip header but lacks the end.
         write_file(staged, bytes.substr(0, bytes.size() / 2));
         c.signature = key_.sign(staged, "quillora 1.2.3 linux-x86_64");
       },
       "cut short"},
      {"the staged file gone", [](const fs::path& staged, PackageCheck&) { fs::remove(staged); }, "gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [staged, check] = stage(std::string(200000, 'n') + "new program");
    c.spoil(staged, check);
    Status installed = install_package(staged, exe_, check);
    ASSERT_FALSE(installed.ok());
    EXPECT_NE(installed.error().find(c.reason), std::string::npos) << installed.error();
    EXPECT_EQ(read_file(exe_), "old program");
    // A refused package is removed as well, not left beside the executable.
    EXPECT_EQ(names_in(folder_), std::vector<std::string>{"quillora"});
  }
}

TEST_F(UpdateInstallTest, AFolderThatCannotBeWrittenIsRefusedByName) {
  bool mounted = false;
  if (::geteuid() == 0) {
    // Root ignores permission bits: the folder becomes a read-only file system.
    if (::mount("quillora-test", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    }
    mounted = true;
    // The new mount hides the executable that SetUp wrote, so it is written again, and this must
    // happen before the remount makes the folder read-only.
    write_file(exe_, "old program");
    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  } else {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  auto staged = create_staging_file(exe_);
  ASSERT_FALSE(staged.ok());
  EXPECT_NE(staged.error().find(folder_.string()), std::string::npos) << staged.error();

  // A package staged elsewhere cannot be put in place either.
  TempDir elsewhere;
  const fs::path package = elsewhere.path() / "package.gz";
  write_file(package, gzip("new program"));
  // The package and its signature are valid, which leaves the unwritable folder as the reason for
  // the refusal.
  PackageCheck check{parse_minisign_key(key_.public_b64()).value(), key_.sign(package, "quillora 1.2.3 linux-x86_64"),
                     "1.2.3"};
  Status installed = install_package(package, exe_, check);
  ASSERT_FALSE(installed.ok());
  EXPECT_NE(installed.error().find(folder_.string()), std::string::npos) << installed.error();
  EXPECT_EQ(read_file(exe_), "old program");
  if (mounted) ::umount2(folder_.c_str(), MNT_DETACH);
}

TEST_F(UpdateInstallTest, TwoInstallsIntoOneFolderRunOneAfterTheOther) {
  // Large enough that an unserialised pair would interleave their renames
  // and temporary files; each result must still be one whole program.
  const std::string first = std::string(4 << 20, 'a') + "first";
  const std::string second = std::string(4 << 20, 'b') + "second";
  // Both packages are staged before either thread starts, so their staging files must have
  // different names or the second would overwrite the first.
  auto [staged_a, check_a] = stage(first);
  auto [staged_b, check_b] = stage(second);
  Status a = success(), b = success();
  std::thread ta([&] { a = install_package(staged_a, exe_, check_a); });
  std::thread tb([&] { b = install_package(staged_b, exe_, check_b); });
  ta.join();
  tb.join();
  EXPECT_TRUE(a.ok()) << a.error();
  EXPECT_TRUE(b.ok()) << b.error();
  const std::string now = read_file(exe_);
  // Either order is fine, as the later install replaces the earlier one. The sizes differ by one
  // byte, 4194309 for the first and 4194310 for the second, so the size in the message helps to
  // tell what was written.
  EXPECT_TRUE(now == first || now == second) << "the executable is neither package: " << now.size() << " bytes";
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"quillora"});
}

// True when /proc/locks lists a request blocked on a lock of the inode `ino`.
bool someone_waits_on(ino_t ino) {
  std::ifstream locks("/proc/locks");
  std::string line;
  // A line in /proc/locks names the file as major:minor:inode followed by a space. The colon and
  // the space keep inode 42 from matching 142 or 421.
  const std::string suffix = ":" + std::to_string(ino) + " ";
  while (std::getline(locks, line)) {
    // The arrow marks a request that is still waiting; a lock already held has none.
    if (line.find("->") != std::string::npos && line.find(suffix) != std::string::npos) return true;
  }
  return false;
}

TEST_F(UpdateInstallTest, AnInstallWaitsWhileAnotherHoldsTheFolder) {
  // The test holds the folder's install lock, as another window's or
  // process's install would; the install must queue behind it.
  Fd held(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY));
  // flock locks belong to the open file description, so this one also blocks an install in the
  // same process that opens the folder for itself.
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  struct stat st {};
  ASSERT_EQ(::fstat(held.get(), &st), 0);
  auto [staged, check] = stage("new program");
  // A start value that is an error, so the check at the end cannot pass unless the install has
  // run.
  Status outcome = fail("not run");
  std::thread installer([&, staged = staged, check = check] { outcome = install_package(staged, exe_, check); });
  // EXPECT rather than ASSERT, because the test must go on to release the lock and join the
  // thread; destroying a joinable std::thread ends the program.
  EXPECT_TRUE(testing::eventually([&] { return someone_waits_on(st.st_ino); })) << "the install did not wait for the lock";
  EXPECT_EQ(read_file(exe_), "old program");
  ::flock(held.get(), LOCK_UN);
  // The outcome is written by the other thread and may be read only after this join.
  installer.join();
  EXPECT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(read_file(exe_), "new program");
}

}  // namespace
}  // namespace quillora
