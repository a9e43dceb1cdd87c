/*
 * Covers file watching from the bookkeeping up to the commands a page sends. The registry decides
 * when a path needs a monitor, and the command fixture sends requests through the dispatcher and
 * runs the loop until the reply arrives. The version tests show how a page can tell that a file
 * has changed.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "core/dispatcher.hpp"
#include "core/file_version.hpp"
#include "core/file_watch.hpp"
#include "core/loop_executor.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using nlohmann::json;
using testing::TempDir;
using testing::write_file;
using Paths = std::vector<std::string>;

// The returned values tell the caller when to act: add is true only for a path's first watcher,
// remove is false while another one stays or when nothing was removed, and forget lists the paths
// left without watchers. win-1 was the last on both paths, so both are listed, and the final add
// starts afresh.
TEST(FileWatchRegistryTest, StartsOneMonitorPerPathAndStopsItWithItsLastWatcher) {
  FileWatchRegistry r;
  EXPECT_TRUE(r.add("main", "/d/a.md")) << "the first watcher starts a monitor";
  EXPECT_FALSE(r.add("win-1", "/d/a.md"));
  EXPECT_FALSE(r.add("main", "/d/a.md")) << "a second watch of the same window adds nothing";
  EXPECT_TRUE(r.add("win-1", "/d/b.md"));
  EXPECT_EQ(r.watchers("/d/a.md"), (Paths{"main", "win-1"}));
  EXPECT_EQ(r.watchers("/d/none.md"), Paths{});

  EXPECT_FALSE(r.remove("main", "/d/a.md")) << "win-1 still watches";
  EXPECT_FALSE(r.remove("main", "/d/a.md")) << "a watch that is not there";
  EXPECT_EQ(r.watchers("/d/a.md"), Paths{"win-1"});
  EXPECT_EQ(r.forget("win-1"), (Paths{"/d/a.md", "/d/b.md"})) << "a closed window's monitors stop";
  EXPECT_EQ(r.watchers("/d/a.md"), Paths{});
  EXPECT_TRUE(r.add("main", "/d/a.md"));
}

// Stands in for real monitors and notes each call with its window label, so a test can check who
// was named as the watcher.
struct RecordingWatcher : FileWatcher {
  Paths log;
  Status watch(const std::string& label, const std::string& path) override {
    log.push_back("watch " + label + " " + path);
    return success();
  }
  Status unwatch(const std::string& label, const std::string& path) override {
    log.push_back("unwatch " + label + " " + path);
    return success();
  }
};

class FileCommandsTest : public ::testing::Test {
 protected:
  std::pair<bool, json> call(const std::string& name, json args, FileWatcher* files) {
    std::pair<bool, json> out;
    std::atomic<bool> done{false};
    // The reply writes to locals of this function, so call() must not return before it has run. It
    // stores the result before setting done, and then wakes the loop so that run_until tests the
    // condition again.
    auto reply = std::make_shared<Reply>([&](bool ok, json v) {
      out = {ok, std::move(v)};
      done = true;
      executor_.wake();
    });
    HostState host{pending_, executor_, nullptr, files};
    EXPECT_TRUE(command_dispatcher(Request{name, std::move(args), "win-2", reply}, host));
    executor_.run_until([&] { return done.load(); });
    return out;
  }

  TempDir dir_;
  PendingFile pending_;
  LoopExecutor executor_;
};

TEST_F(FileCommandsTest, WatchesAreTheCallingWindows) {
  RecordingWatcher files;
  EXPECT_TRUE(call("watch_file", {{"path", "/d/a.md"}}, &files).first);
  EXPECT_TRUE(call("unwatch_file", {{"path", "/d/a.md"}}, &files).first);
  EXPECT_EQ(files.log, (Paths{"watch win-2 /d/a.md", "unwatch win-2 /d/a.md"}));
  // Without a watcher the command must still reply, with a failure, or the page would wait
  // forever.
  EXPECT_EQ(call("watch_file", {{"path", "/d/a.md"}}, nullptr), std::make_pair(false, json("there are no file monitors here")));
}

TEST_F(FileCommandsTest, TheVersionChangesWithEveryChangeOfTheFile) {
  const std::string path = (dir_.path() / "a.md").string();
  // A missing file is a successful answer of null, not an error.
  EXPECT_EQ(call("file_version", {{"path", path}}, nullptr), std::make_pair(true, json(nullptr))) << "no file yet";
  write_file(path, "one");
  auto first = call("file_version", {{"path", path}}, nullptr);
  ASSERT_TRUE(first.first);
  ASSERT_TRUE(first.second.is_string());
  EXPECT_EQ(call("file_version", {{"path", path}}, nullptr).second, first.second) << "unchanged file, same version";

  write_file(path, "one, two");  // another program appends
  auto appended = call("file_version", {{"path", path}}, nullptr).second;
  EXPECT_NE(appended, first.second);

  const std::string other = (dir_.path() / "b.md").string();
  write_file(other, "one, two");  // same size, replaced by a rename
  ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
  // Both files hold the same eight characters, so neither size nor content can reveal the swap.
  EXPECT_NE(call("file_version", {{"path", path}}, nullptr).second, appended);
}

}  // namespace
}  // namespace quillora
