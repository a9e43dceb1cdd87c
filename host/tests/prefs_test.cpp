/*
 * Checks the preferences kept as small files in one data folder: a window material stored as text,
 * and a marker whose existence is the setting. The fixture points HOME at a temporary folder, so
 * readers and writers work on real files there. The last tests need no fixture: they cover a
 * missing folder, window labels and the trimming of white space.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/prefs.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using testing::ScopedEnv;
using testing::TempDir;
using testing::read_file;
using testing::write_file;
namespace fs = std::filesystem;

// Member order matters: home_ must exist before home_env_ takes its path, and it is destroyed
// last, after the variable that names it. XDG_DATA_HOME is cleared because a value from the
// caller's environment would take precedence over HOME.
class PrefsTest : public ::testing::Test {
 protected:
  TempDir home_;
  ScopedEnv home_env_{"HOME", home_.path().string()};
  ScopedEnv xdg_env_{"XDG_DATA_HOME", std::nullopt};
  fs::path folder() const { return home_.path() / ".local/share/com.vardin.quillora"; }
};

TEST_F(PrefsTest, FolderFollowsTheDataHomeConvention) {
  EXPECT_EQ(preference_folder(), folder());
  EXPECT_EQ(window_material_pref_path(), folder() / "window-material");
  EXPECT_EQ(window_geometry_pref_path(), folder() / "remember-window-geometry");
  {
    // Lives only until the end of its block, so the next block starts from the fixture's
    // environment again.
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(preference_folder(), fs::path("/srv/data/com.vardin.quillora"));
  }
  {
    // A relative data home is not valid and is ignored.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
    EXPECT_EQ(preference_folder(), folder());
  }
}

// After trimming, the name must match exactly, including case; anything else reads as an empty
// string, the same answer as for no file.
TEST_F(PrefsTest, ReadsTheMaterialTrimmedAndOnlyWhenExact) {
  struct Case {
    std::string content;
    std::string expected;
  };
  // The last literal is split because c and a are hex digits and would run into the \xFF escape.
  const Case cases[] = {
      {" mica\n", "mica"},   {"\t blur \r\n", "blur"}, {"acrylic", "acrylic"}, {"tabbed", "tabbed"},
      {"Mica", ""},          {"none", ""},             {"", ""},               {"mica blur", ""},
      {"\xC2\xA0mica\xE3\x80\x80", "mica"},  // no-break space and ideographic space are white space
      {"mi\xFF" "ca", ""},                    // not UTF-8
  };
  EXPECT_EQ(window_material(), "") << "no file";
  for (const auto& c : cases) {
    write_file(folder() / "window-material", c.content);
    EXPECT_EQ(window_material(), c.expected) << "content: " << c.content;
  }
}

TEST_F(PrefsTest, StoresMaterialsAndRemovesEverythingElse) {
  auto file = folder() / "window-material";
  ASSERT_TRUE(set_window_material("  blur  ").ok());
  EXPECT_EQ(read_file(file), "blur");  // the four bytes, no line break; folders created
  for (std::string other : {"", "none", "Mica", "glass"}) {
    // Stores a valid material on each pass, so the next call has a file to remove.
    ASSERT_TRUE(set_window_material("mica").ok());
    ASSERT_TRUE(set_window_material(other).ok()) << other;
    EXPECT_FALSE(fs::exists(file)) << other;
  }
  EXPECT_TRUE(set_window_material("").ok()) << "removing an absent file succeeds";
}

// Content plays no part in reading the setting: "1", an empty file and a folder all count as on.
// Turning it on or off twice succeeds.
TEST_F(PrefsTest, GeometryMarkerCountsByExistenceOnly) {
  auto marker = folder() / "remember-window-geometry";
  EXPECT_FALSE(window_geometry_enabled());
  ASSERT_TRUE(set_remember_window_geometry(true).ok());
  ASSERT_TRUE(set_remember_window_geometry(true).ok());
  EXPECT_EQ(read_file(marker), "1");
  EXPECT_TRUE(window_geometry_enabled());
  write_file(marker, "");
  EXPECT_TRUE(window_geometry_enabled()) << "an empty marker counts";
  ASSERT_TRUE(set_remember_window_geometry(false).ok());
  EXPECT_FALSE(window_geometry_enabled());
  EXPECT_TRUE(set_remember_window_geometry(false).ok()) << "removing an absent marker succeeds";
  // Works because the marker file was removed just before; a regular file of that name would make
  // this call fail.
  fs::create_directories(marker);
  EXPECT_TRUE(window_geometry_enabled()) << "a folder of that name counts";
}

TEST_F(PrefsTest, FailuresCarryTheSystemsText) {
  // A folder where the file should be cannot be removed.
  fs::create_directories(folder() / "window-material");
  // "none" is not a storable material, so this takes the removal path and meets the folder.
  auto removed = set_window_material("none");
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.error(), "Is a directory (os error 21)");

  // A file where the preference folder should be stops the write before anything is written.
  fs::remove_all(folder());
  // The folder has to be removed first, since a file cannot be written over it.
  write_file(folder(), "not a folder");
  auto written = set_remember_window_geometry(true);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Not a directory (os error 20)");
}

// With no folder at all, even clearing a setting fails, unlike clearing one whose file is merely
// absent. The _at forms take the folder as an argument, so the environment is left alone.
TEST(PrefsWithoutHome, ReadersGiveDefaultsAndWritersFail) {
  const std::optional<fs::path> none;
  EXPECT_FALSE(window_geometry_enabled_at(none));
  EXPECT_EQ(window_material_at(none), "");
  for (auto status : {set_window_material_at(none, ""), set_window_material_at(none, "mica"),
                      set_remember_window_geometry_at(none, true), set_remember_window_geometry_at(none, false)}) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "config directory unavailable");
  }
}

// The prefix "win-" decides, in exact case and whatever follows it, even nothing. Other labels are
// their own key.
TEST(WindowStateLabel, MapsSecondaryWindowsToOneKey) {
  const std::pair<std::string, std::string> cases[] = {
      {"win-0", "secondary"}, {"win-12", "secondary"}, {"win-", "secondary"}, {"win-abc", "secondary"},
      {"win", "win"},         {"Win-1", "Win-1"},       {"main", "main"},       {"pdf-export", "pdf-export"},
      {"", ""},
  };
  for (const auto& [label, key] : cases) EXPECT_EQ(map_window_state_label(label), key) << label;
}

// Characters must be compared whole, not byte by byte: the zero-width space shares its first two
// bytes with the line separator, yet one stays and the other goes.
TEST(TrimUnicodeSpace, TrimsOnlyWhiteSpaceAtTheEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a b  ", "a b"},
      {"\n\nline1\nline2\n\n", "line1\nline2"},
      {"\xE2\x80\xA8x\xE2\x80\x83", "x"},  // line separator, em space
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // zero-width space is not white space
      {"x\xFF ", "x\xFF"},                 // stray byte stays
      {"   ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(trim_unicode_space(in), out) << in;
}

}  // namespace
}  // namespace quillora
