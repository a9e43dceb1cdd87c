// The embedded asset table, checked against the fixture interface folder it
// was generated from, and the generator's own rules.

#include "core/assets.hpp"
#include "core/base64.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillora {
AssetTable fixture_assets();
}

namespace {

namespace fs = std::filesystem;
using quillora::AssetEntry;
using quillora::AssetTable;
using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const fs::path kDist = QUILLORA_FIXTURE_DIST;
// Spelled as UTF-8 bytes: c3 bc is "ü" and c3 af is "ï". The "n" and the space after the escapes
// are not hex digits, so they end them.
const std::string kNonAsciiKey = "/assets/\xc3\xbcn\xc3\xaf code.svg";  // "/assets/ünï code.svg"

Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A failed expectation does not stop the test: an unreadable file is reported here and then read
  // as empty.
  EXPECT_TRUE(in) << path;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string read_text(const fs::path& path) {
  const Bytes bytes = read_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

/// Every file of the fixture folder, by the key it must have in the table.
std::map<std::string, fs::path> fixture_files() {
  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kDist)) {
    // The path below the folder, with forward slashes and a leading one, is the key:
    // kDist/assets/app.js becomes "/assets/app.js". The map sorts its keys by byte value, the
    // order the table is expected to have.
    if (entry.is_regular_file()) files["/" + entry.path().lexically_relative(kDist).generic_string()] = entry.path();
  }
  return files;
}

// Wraps the text in single quotes, inside which the shell expands nothing. A single quote in the
// text closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The exit code is -1 when the pipe could not be opened or the shell did not exit normally, so it
// cannot be mistaken for a success.
struct CommandResult {
  int exit_code;
  std::string output;  // standard output and standard error together
};

CommandResult run_command(const std::string& command) {
  CommandResult result{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  // The output has been read to its end by now, so the command cannot be stuck on a full pipe
  // while this waits for it.
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// The SHA-256 of a file, computed by coreutils' sha256sum rather than by
/// the library the generator uses.
Bytes sha256_of(const fs::path& path) {
  const CommandResult sum = run_command("sha256sum -b -- " + shell_quote(path.string()));
  EXPECT_EQ(sum.exit_code, 0) << sum.output;
  Bytes digest;
  // The line starts with 64 hex digits, followed by the file name. They are taken two at a time,
  // "0aff" giving 0x0a and 0xff, and the limit of 32 bytes stops the loop before the name.
  for (std::size_t i = 0; i + 1 < sum.output.size() && digest.size() < 32; i += 2) {
    digest.push_back(static_cast<std::uint8_t>(std::stoi(sum.output.substr(i, 2), nullptr, 16)));
  }
  return digest;
}

std::string base64_of(const Bytes& bytes) {
  return quillora::base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string csp_digest_of(const fs::path& path) { return "'sha256-" + base64_of(sha256_of(path)) + "'"; }

// Finds the raw entry, whose data is the stored, still compressed stream; get() would hand back
// the decoded file instead. Null when the key is absent.
const AssetEntry* find_entry(const AssetTable& table, std::string_view key) {
  for (const AssetEntry& e : table.entries()) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

TEST(EmbeddedAssets, HoldOneEntryPerFixtureFileKeyedFromTheFolder) {
  const auto files = fixture_files();
  // These checks are about the fixture itself: without a file with a non-ASCII name and a dot
  // file, the comparison below would pass and leave those cases untested.
  ASSERT_TRUE(files.contains("/index.html"));
  ASSERT_TRUE(files.contains(kNonAsciiKey));
  ASSERT_TRUE(files.contains("/assets/.gitkeep"));

  std::vector<std::string> keys;
  for (const AssetEntry& e : quillora::fixture_assets().entries()) keys.emplace_back(e.key);
  std::vector<std::string> expected;
  for (const auto& [key, path] : files) expected.push_back(key);
  // Generated in ascending byte order of the keys, each key once.
  EXPECT_THAT(keys, ElementsAreArray(expected));
}

TEST(EmbeddedAssets, EveryFileRoundTripsByteExactly) {
  const AssetTable table = quillora::fixture_assets();
  for (const auto& [key, path] : fixture_files()) {
    const auto decoded = table.get(key);
    ASSERT_TRUE(decoded.has_value()) << key;
    // Compared inside EXPECT_TRUE so that a mismatch prints the key and not two whole files.
    EXPECT_TRUE(*decoded == read_bytes(path)) << key;
  }
}

TEST(EmbeddedAssets, StoreTextCompressed) {
  const AssetTable table = quillora::fixture_assets();
  const AssetEntry* licenses = find_entry(table, "/third-party-licenses.json");
  ASSERT_NE(licenses, nullptr);
  const auto decoded_size = fs::file_size(kDist / "third-party-licenses.json");
  // The stored stream must take less than a quarter of the file: 40,000 bytes would have to fit
  // into fewer than 10,000.
  EXPECT_LT(licenses->size * 4, decoded_size);
}

TEST(EmbeddedAssets, DecodeAnewIntoAFreshBufferOnEveryCall) {
  const AssetTable table = quillora::fixture_assets();
  auto first = table.get("/index.html");
  auto second = table.get("/index.html");
  ASSERT_TRUE(first && second);
  // Both results are still alive here, so different addresses mean separate buffers and not one
  // that was freed and used again.
  EXPECT_NE(first->data(), second->data());
  // Overwriting one result must leave the table intact, which the next decode shows.
  std::fill(first->begin(), first->end(), std::uint8_t{0});
  EXPECT_TRUE(*table.get("/index.html") == read_bytes(kDist / "index.html"));
}

TEST(EmbeddedAssets, FindOnlyExactKeys) {
  const AssetTable table = quillora::fixture_assets();
  // get() must neither decode, add a slash nor fold case. The last key is built with an explicit
  // length of 12, so that the NUL after the 11 characters of "/index.html" stays part of it.
  const std::vector<std::string> misses = {
      "index.html",         // no leading "/"
      "assets/app-Ab12Cd34.js",
      "",
      "/",
      "/INDEX.HTML",
      "/index.html/",
      "//index.html",
      "/assets",
      "/assets/",
      "/assets/%C3%BCn%C3%AF%20code.svg",  // still encoded
      "/assets/missing.js",
      std::string("/index.html\0", 12),
  };
  for (const std::string& key : misses) EXPECT_FALSE(table.get(key).has_value()) << key;
  // Turning a requested path into a key is the work of asset_key_for_path; the same two spellings
  // that missed above are found once they have passed through it.
  EXPECT_TRUE(table.get(quillora::asset_key_for_path("index.html")).has_value());
  EXPECT_TRUE(table.get(quillora::asset_key_for_path("/assets/%C3%BCn%C3%AF%20code.svg")).has_value());
}

TEST(EmbeddedAssets, CarryOneSortedDigestPerScript) {
  const AssetTable table = quillora::fixture_assets();
  std::vector<std::string> expected;
  for (const auto& [key, path] : fixture_files()) {
    if (key.ends_with(".js")) expected.push_back(csp_digest_of(path));
  }
  ASSERT_EQ(expected.size(), 3u);  // not the .mjs module, the .js.map or the .json list

  const auto digests = table.script_digests();
  std::vector<std::string> actual(digests.begin(), digests.end());
  // The quote and "sha256-" take 8 characters, the base64 of 32 bytes takes 44 and the closing
  // quote 1, together 53.
  for (const std::string& d : actual) EXPECT_EQ(d.size(), 53u) << d;
  EXPECT_TRUE(std::is_sorted(actual.begin(), actual.end()));
  // The expected digests were gathered in key order. They are sorted only after the table's own
  // order has been checked, so the comparison cannot hide an unsorted table.
  std::sort(expected.begin(), expected.end());
  EXPECT_THAT(actual, ElementsAreArray(expected));
}

TEST(AssetKeyForPath, PercentDecodesAndAddsTheLeadingSlash) {
  // A "%" without two hex digits after it stays as it is, and scanning goes on with the next
  // character: in "/%%41" the first "%" is kept and "%41" becomes "A". Decoding comes before the
  // test for a leading slash, so "%2Findex.html" gets no second one. A "+" is not a space, and
  // "%00" puts a real NUL into the key.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"", "/"},
      {"/", "/"},
      {"/assets/%C3%BCn%C3%AF%20code.svg", kNonAsciiKey},
      {"assets/%c3%bcn%c3%af%20code.svg", kNonAsciiKey},
      {"/a%20b", "/a b"},
      {"%2Findex.html", "/index.html"},
      {"/100%", "/100%"},
      {"/a%2", "/a%2"},
      {"/%zz/x", "/%zz/x"},
      {"/%4g%41", "/%4gA"},
      {"/%%41", "/%A"},
      {"/a+b", "/a+b"},
      {"/a%00b", std::string("/a\0b", 4)},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(quillora::asset_key_for_path(path), key) << path;
}

TEST(MimeTypeFor, FollowsTheFileEnding) {
  // Only what follows the last dot counts, in either case: "app.js.map" is JSON, not a script.
  // "/js" has no dot and "app.js/" ends in a slash, so both fall back to the type for unknown
  // bytes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/app.js", "text/javascript; charset=utf-8"},
      {"/assets/APP.JS", "text/javascript; charset=utf-8"},
      {"/assets/engine.mjs", "text/javascript; charset=utf-8"},
      {"/assets/style.css", "text/css; charset=utf-8"},
      {"/third-party-licenses.json", "application/json"},
      {"/assets/app.js.map", "application/json"},
      {"/assets/engine.wasm", "application/wasm"},
      {"/Logo.SVG", "image/svg+xml"},
      {"/a.png", "image/png"},
      {"/a.jpg", "image/jpeg"},
      {"/a.jpeg", "image/jpeg"},
      {"/a.gif", "image/gif"},
      {"/a.webp", "image/webp"},
      {"/font.woff", "font/woff"},
      {"/font.woff2", "font/woff2"},
      {"/font.ttf", "font/ttf"},
      {"/notes.txt", "text/plain; charset=utf-8"},
      {"/archive.bin", "application/octet-stream"},
      {"/js", "application/octet-stream"},
      {"/assets/app.js/", "application/octet-stream"},
      {"/", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(quillora::mime_type_for(key), type) << key;
  // Two names for the icon type are accepted, as both are in common use.
  EXPECT_THAT(std::string(quillora::mime_type_for("/favicon.ICO")),
              ::testing::AnyOf("image/x-icon", "image/vnd.microsoft.icon"));
}

TEST(AssetTableGet, AnswersNothingForACorruptEntry) {
  const AssetTable fixture = quillora::fixture_assets();
  const AssetEntry* valid = find_entry(fixture, "/third-party-licenses.json");
  ASSERT_NE(valid, nullptr);
  // A complete stream with one byte too many: decoding has to notice what is left over, not merely
  // reach the end of the stream. The byte is added before the entries below take the buffer's
  // address, since growing the vector may move it.
  Bytes with_tail(valid->data, valid->data + valid->size);
  with_tail.push_back(0x00);
  const std::array<std::uint8_t, 16> garbage = {0xff, 0xff, 0xff, 0xff, 0x13, 0x37, 0xde, 0xad,
                                                0xbe, 0xef, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};

  // One entry for each kind of damage: bytes that are no stream, a stream cut in half, one with an
  // extra byte, and one of length zero. The entries only point at these buffers, which therefore
  // have to live as long as the table.
  const std::array<AssetEntry, 5> entries = {{
      {"/garbage.js", garbage.data(), garbage.size()},
      {"/truncated.json", valid->data, valid->size / 2},
      {"/trailing.json", with_tail.data(), with_tail.size()},
      {"/empty.txt", garbage.data(), 0},
      {"/valid.json", valid->data, valid->size},
  }};
  const AssetTable table(entries, {});
  for (std::string_view key : {"/garbage.js", "/truncated.json", "/trailing.json", "/empty.txt"}) {
    EXPECT_FALSE(table.get(key).has_value()) << key;
  }
  // The intact entry shows that a table put together by hand does work, so the misses above come
  // from the data.
  const auto decoded = table.get("/valid.json");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(*decoded == read_bytes(kDist / "third-party-licenses.json"));
}

// The generator itself, run on scratch folders. It needs the path of the
// built quillora_embed in QUILLORA_EMBED.
class EmbedTool : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef QUILLORA_EMBED
    tool_ = QUILLORA_EMBED;
#else
    GTEST_SKIP() << "QUILLORA_EMBED is not defined for this build";
#endif
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    scratch_ = fs::temp_directory_path() /
               ("quillora-embed-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left a folder behind, and its old outputs would
    // upset the checks that a file does not exist.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, which returns before the folder is named; the path
    // is then empty and there is nothing to remove.
    if (!scratch_.empty()) fs::remove_all(scratch_);
  }

  CommandResult embed(const std::vector<std::string>& args) const {
    std::string command = shell_quote(tool_);
    for (const std::string& a : args) command += " " + shell_quote(a);
    return run_command(command);
  }

  std::string tool_;
  fs::path scratch_;
};

TEST_F(EmbedTool, RefusesAnInterfaceFolderThatWasNotBuilt) {
  fs::create_directories(scratch_ / "empty");
  fs::create_directories(scratch_ / "no-index/assets");
  std::ofstream(scratch_ / "no-index/assets/app.js") << "export {};\n";
  // A folder that does not exist, one with nothing in it, and one with a script but no index.html.
  // Each must be refused by name and leave neither output behind.
  for (const fs::path& dist : {scratch_ / "missing", scratch_ / "empty", scratch_ / "no-index"}) {
    const CommandResult r = embed({"assets", dist.string(), (scratch_ / "out").string()});
    EXPECT_NE(r.exit_code, 0) << dist;
    EXPECT_THAT(r.output, HasSubstr(dist.string()));
    EXPECT_FALSE(fs::exists(scratch_ / "out.cpp")) << dist;
    EXPECT_FALSE(fs::exists(scratch_ / "out.bin")) << dist;
  }
}

TEST_F(EmbedTool, RefusesASymbolicLinkLeadingOutsideTheFolder) {
  const fs::path dist = scratch_ / "dist";
  fs::create_directories(dist);
  std::ofstream(dist / "index.html") << "<!doctype html>\n";
  std::ofstream(scratch_ / "secret.txt") << "not part of the interface\n";
  // The link's target is an ordinary readable file, so a generator that simply followed links
  // would embed it without complaint.
  fs::create_symlink(scratch_ / "secret.txt", dist / "secret.txt");
  const CommandResult r = embed({"assets", dist.string(), (scratch_ / "out").string()});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.output, HasSubstr("secret.txt"));
  EXPECT_FALSE(fs::exists(scratch_ / "out.cpp"));
}

TEST_F(EmbedTool, RewritesItsOutputsOnlyWhenTheirContentChanges) {
  const fs::path dist = scratch_ / "dist";
  fs::copy(kDist, dist, fs::copy_options::recursive);
  const std::string prefix = (scratch_ / "table").string();
  const fs::path cpp = prefix + ".cpp";
  const fs::path bin = prefix + ".bin";
  ASSERT_EQ(embed({"assets", dist.string(), prefix, "--name", "scratch_assets"}).exit_code, 0);
  const std::string first_cpp = read_text(cpp);
  const std::string first_bin = read_text(bin);
  EXPECT_THAT(first_cpp, HasSubstr("quillora::AssetTable quillora::scratch_assets()"));

  // The outputs are dated back a day, so any rewrite shows in their times even if both runs fall
  // within one tick of the file system's clock.
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(cpp, stamp);
  fs::last_write_time(bin, stamp);
  ASSERT_EQ(embed({"assets", dist.string(), prefix, "--name", "scratch_assets"}).exit_code, 0);
  EXPECT_EQ(fs::last_write_time(cpp), stamp);
  EXPECT_EQ(fs::last_write_time(bin), stamp);

  // A change of one byte in a file of the same length still reaches both
  // outputs, so the object that pulls in the blob gets rebuilt.
  std::string script = read_text(dist / "assets/worker-Zz99Yy88.js");
  // Replaces only the "t" of "toUpperCase", so the file keeps its length and a comparison of sizes
  // alone would miss the change.
  script[script.find("toUpperCase")] = 'T';
  std::ofstream(dist / "assets/worker-Zz99Yy88.js", std::ios::binary | std::ios::trunc) << script;
  ASSERT_EQ(embed({"assets", dist.string(), prefix, "--name", "scratch_assets"}).exit_code, 0);
  EXPECT_NE(read_text(cpp), first_cpp);
  EXPECT_NE(read_text(bin), first_bin);
  EXPECT_NE(fs::last_write_time(cpp), stamp);
}

TEST_F(EmbedTool, NeverTakesAStreamFromItsCacheThatDoesNotDecodeToTheFile) {
  const fs::path dist = scratch_ / "dist";
  fs::copy(kDist, dist, fs::copy_options::recursive);
  const std::string fresh = (scratch_ / "fresh").string();
  const std::string cached = (scratch_ / "cached").string();
  // The first run gives the reference output; the second uses another prefix, and its cache file
  // is the one replaced below.
  ASSERT_EQ(embed({"assets", dist.string(), fresh}).exit_code, 0);
  ASSERT_EQ(embed({"assets", dist.string(), cached}).exit_code, 0);

  // Plant a cache that claims index.html compresses to the stream of another
  // file, in the format the generator keeps it in.
  const std::string magic = "quillora-embed stream cache 1\n";
  // If the cache format changes, this fails, where otherwise the planted file might be passed over
  // and the test would prove nothing.
  ASSERT_TRUE(read_text(cached + ".cache").starts_with(magic));
  const AssetEntry* other = find_entry(quillora::fixture_assets(), "/third-party-licenses.json");
  ASSERT_NE(other, nullptr);
  std::string cache = magic;
  const Bytes index_digest = sha256_of(dist / "index.html");
  // A record is the 32-byte digest of the source file, the stream's length and the stream. The
  // digest really is that of index.html, so a lookup by digest finds the record and only decoding
  // the stream exposes it.
  cache.append(index_digest.begin(), index_digest.end());
  // The length is written as 8 bytes, lowest first: 300, which is 0x12c, becomes 2c 01 and six
  // zeros.
  for (int i = 0; i < 8; ++i) cache += static_cast<char>((std::uint64_t{other->size} >> (8 * i)) & 0xff);
  cache.append(reinterpret_cast<const char*>(other->data), other->size);
  std::ofstream(cached + ".cache", std::ios::binary | std::ios::trunc) << cache;

  ASSERT_EQ(embed({"assets", dist.string(), cached}).exit_code, 0);
  // Equal to the run without the planted record, so the wrong stream was not used.
  EXPECT_EQ(read_text(cached + ".bin"), read_text(fresh + ".bin"));
}

/// The bytes of the array a generated icon source defines.
Bytes icon_bytes(const std::string& source) {
  Bytes bytes;
  const auto open = source.find('{', source.find("quillora_default_icon_rgba[4096] ="));
  const auto close = source.find('}', open);
  // A missing array name makes both searches fail too, since a search that starts at npos finds
  // nothing. The empty result then differs from the expected pixels.
  if (open == std::string::npos || close == std::string::npos) return bytes;
  const char* p = source.c_str() + open + 1;
  const char* end = source.c_str() + close;
  while (p < end) {
    char* next = nullptr;
    // Base 0 reads decimal and 0x numbers alike. At a comma strtoul consumes nothing and leaves
    // next at p, so the loop steps over one character and tries again: "10, 0xff" yields 10 and
    // 255.
    const unsigned long value = std::strtoul(p, &next, 0);
    if (next == p) {
      ++p;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
    // The cast above would quietly turn 256 into 0, so the range is checked on the full value.
    EXPECT_LE(value, 255u);
    p = next;
  }
  return bytes;
}

TEST_F(EmbedTool, DecodesTheIconIntoRowsOfRgba) {
  // Each image is paired with the formula for its pixels, so the expected bytes do not depend on a
  // second PNG decoder.
  struct Case {
    const char* png;
    std::array<std::uint8_t, 4> (*pixel)(int x, int y);
  };
  const Case cases[] = {
      // No alpha channel in the file: every pixel is opaque.
      {"images/rgb-32.png",
       [](int x, int y) -> std::array<std::uint8_t, 4> {
         // The values stay within a byte: at x = 31, y = 31 they are 248, 248 and 255 - 124 - 93 =
         // 38.
         return {std::uint8_t(x * 8), std::uint8_t(y * 8), std::uint8_t(255 - 4 * x - 3 * y), 255};
       }},
      {"images/rgba-32.png",
       [](int x, int y) -> std::array<std::uint8_t, 4> {
         // Alpha runs through all its values and starts again every eight rows. At x = 0, y = 8 it
         // is 256 & 255 = 0 while green is 160, so the colour of a fully transparent pixel has to
         // survive, neither cleared nor multiplied by alpha.
         return {std::uint8_t(x * 7), std::uint8_t(200 - 5 * y), std::uint8_t((x * y) & 255),
                 std::uint8_t((x + 32 * y) & 255)};
       }},
  };
  for (const Case& c : cases) {
    const fs::path out = scratch_ / "icon.cpp";
    const CommandResult r = embed({"icon", (kDist / c.png).string(), out.string()});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    Bytes expected;
    // Rows from the top, pixels from the left, four bytes each: 32 * 32 * 4 = 4096, the size of
    // the generated array.
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const auto px = c.pixel(x, y);
        expected.insert(expected.end(), px.begin(), px.end());
      }
    }
    EXPECT_TRUE(icon_bytes(read_text(out)) == expected) << c.png;
  }
}

TEST_F(EmbedTool, RefusesAnIconThatIsNot32By32) {
  const fs::path out = scratch_ / "icon.cpp";
  // A PNG of another size, a file that is no PNG, and one that does not exist. The output path is
  // shared, so a file left by one of them would also fail the checks after it.
  for (const fs::path& png : {kDist / "images/small-16.png", kDist / "index.html", scratch_ / "missing.png"}) {
    const CommandResult r = embed({"icon", png.string(), out.string()});
    EXPECT_NE(r.exit_code, 0) << png;
    EXPECT_THAT(r.output, HasSubstr(png.string()));
    EXPECT_FALSE(fs::exists(out)) << png;
  }
}

}  // namespace
