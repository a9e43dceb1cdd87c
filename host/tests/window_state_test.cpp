/*
 * Tests how window geometry is kept in a JSON file and found again by window label. remember()
 * reports whether it changed anything, save() writes the file, and a new store on the same path
 * reads it back. Unusable content counts as nothing remembered and does not stop the store from
 * working.
 */
#include <gtest/gtest.h>

#include "core/window_state.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(WindowStateKeys, EveryWindowButPdfExportIsRemembered) {
  for (const char* label : {"main", "win-0", "win-", "win", "Win-1"}) EXPECT_TRUE(remembers_window(label)) << label;
  EXPECT_FALSE(remembers_window("pdf-export"));
}

TEST(WindowStateStore, SecondaryWindowsShareOneEntryAndMainKeepsItsOwn) {
  TempDir dir;
  // The test does not create the prefs folder, so save() has to manage without it.
  const auto file = dir.path() / "prefs" / "window-state.json";
  {
    WindowStateStore store(file);
    EXPECT_FALSE(store.restore("main"));
    EXPECT_TRUE(store.remember("main", {10, 20, 900, 600, false}));
    EXPECT_FALSE(store.remember("main", {10, 20, 900, 600, false})) << "nothing changed";
    EXPECT_TRUE(store.remember("win-0", {5, 5, 700, 500, true}));
    EXPECT_TRUE(store.remember("win-3", {6, 6, 710, 510, false}));
    EXPECT_FALSE(store.remember("pdf-export", {1, 1, 100, 100, false}));
    EXPECT_FALSE(store.remember("main", {0, 0, 0, 600, false})) << "a zero size is not kept";
    ASSERT_TRUE(store.save().ok());
  }
  // The first store is gone by now, so these values can only come from the file.
  WindowStateStore again(file);
  EXPECT_EQ(again.restore("main"), (WindowGeometry{10, 20, 900, 600, false}));
  // win-7 was never remembered itself; it gets the shared entry, in which win-3 has replaced
  // win-0.
  EXPECT_EQ(again.restore("win-7"), (WindowGeometry{6, 6, 710, 510, false}));
  EXPECT_EQ(again.restore("win-0"), again.restore("win-1"));
  EXPECT_FALSE(again.restore("pdf-export"));
  EXPECT_FALSE(again.restore("other"));
}

TEST(WindowStateStore, BrokenFilesAndEntriesCountAsNothingRemembered) {
  // The number is how many entries survive. A missing, negative, fractional or oversized measure
  // drops its entry, but a missing or mistyped "maximized" does not. Entries are judged one by
  // one: in the last row main is dropped and secondary stays, giving 1.
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0},
      {"not json", 0},
      {"[1,2]", 0},
      {R"({"main": {"x": 1, "y": 2, "width": 800, "height": 600}})", 1},
      {R"({"main": {"x": 1, "y": 2, "width": 800}})", 0},
      {R"({"main": {"x": 1, "y": 2, "width": -5, "height": 600}})", 0},
      {R"({"main": {"x": 1.5, "y": 2, "width": 800, "height": 600}})", 0},
      {R"({"main": {"x": 1, "y": 2, "width": 99999999999, "height": 600}})", 0},
      {R"({"main": "big", "secondary": {"x": 0, "y": 0, "width": 1, "height": 1, "maximized": "yes"}})", 1},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(WindowStateStore::parse(text).size(), count) << text;

  TempDir dir;
  // The JSON breaks off midway; save() later replaces it with a complete file.
  write_file(dir.path() / "window-state.json", "{\"main\": {\"x\": 3");
  WindowStateStore store(dir.path() / "window-state.json");
  EXPECT_FALSE(store.restore("main"));
  EXPECT_TRUE(store.remember("main", {0, 0, 640, 480, true}));
  ASSERT_TRUE(store.save().ok());
  EXPECT_EQ(WindowStateStore::parse(read_file(dir.path() / "window-state.json")).at("main"),
            (WindowGeometry{0, 0, 640, 480, true}));
}

}  // namespace
}  // namespace quillora
