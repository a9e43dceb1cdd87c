// quillora_embed: build-time generator of the program's embedded data.
//
//   quillora_embed assets <dist-dir> <out-prefix> [--name <fn>]
//     Compresses every file of the built interface into one Brotli stream,
//     writes the streams to <out-prefix>.bin and a C++ source <out-prefix>.cpp
//     that links the blob into read-only data and defines
//     `quillora::AssetTable quillora::<fn>()` (default: embedded_assets).
//
//   quillora_embed icon <png-file> <out-cpp>
//     Decodes a 32 x 32 PNG into raw RGBA and writes a C++ source defining
//     `quillora_default_icon_rgba[4096]`.
//
// Outputs are rewritten only when their content changes, so an unchanged
// input leaves the build with nothing to recompile.

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kIconSide = 32;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + quoted(path));
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail("cannot read " + quoted(path));
  return bytes;
}

/// Replaces `path` with `content` unless it already holds exactly that;
/// returns whether the file was written.
bool write_if_changed(const fs::path& path, std::string_view content) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in && existing == content) return false;
  }
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) fail("cannot create " + quoted(temp));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) fail("cannot write " + quoted(temp));
  }
  fs::rename(temp, path, ec);
  if (ec) fail("cannot replace " + quoted(path) + ": " + ec.message());
  return true;
}

/// A quoted string holding exactly `bytes`, in the syntax shared by C++ and
/// the GNU assembler. Anything outside printable ASCII becomes a three-digit
/// octal escape, which never runs into the next character.
std::string quote_bytes(std::string_view bytes, bool for_cpp) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\' || (for_cpp && c == '?')) {  // "\?" keeps "??x" from reading as a trigraph
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
    }
  }
  out += '"';
  return out;
}

std::string cpp_literal(std::string_view bytes) { return quote_bytes(bytes, true); }
std::string asm_literal(std::string_view bytes) { return quote_bytes(bytes, false); }

std::string hex(const std::uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0xf];
  }
  return out;
}

using Digest = std::array<std::uint8_t, crypto_hash_sha256_BYTES>;

Digest sha256(const Bytes& bytes) {
  Digest digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  return digest;
}

/// "'sha256-<standard base64>'", the form of a content-security-policy source.
std::string script_digest(const Digest& digest) {
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest.data(), digest.size(), sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64) + "'";
}

Bytes brotli_compress(const Bytes& input) {
  std::unique_ptr<BrotliEncoderState, decltype(&BrotliEncoderDestroyInstance)> state(
      BrotliEncoderCreateInstance(nullptr, nullptr, nullptr), &BrotliEncoderDestroyInstance);
  if (!state) fail("cannot create a Brotli encoder");
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_QUALITY, BROTLI_MAX_QUALITY);
  // The largest window a standard decoder accepts without opting in.
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGWIN, BROTLI_MAX_WINDOW_BITS);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_SIZE_HINT,
                            static_cast<std::uint32_t>(std::min<std::size_t>(input.size(), UINT32_MAX)));

  Bytes out;
  std::size_t avail_in = input.size();
  const std::uint8_t* next_in = input.data();
  while (!BrotliEncoderIsFinished(state.get())) {
    std::size_t avail_out = 0;
    if (!BrotliEncoderCompressStream(state.get(), BROTLI_OPERATION_FINISH, &avail_in, &next_in, &avail_out,
                                     nullptr, nullptr)) {
      fail("Brotli compression failed");
    }
    std::size_t size = 0;
    const std::uint8_t* chunk = BrotliEncoderTakeOutput(state.get(), &size);
    out.insert(out.end(), chunk, chunk + size);
  }
  return out;
}

/// Whether `compressed` is one Brotli stream decoding to exactly `original`.
bool round_trips(const Bytes& compressed, const Bytes& original) {
  Bytes decoded(original.size() + 1);
  std::size_t decoded_size = decoded.size();
  const bool ok = BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded_size, decoded.data()) ==
                  BROTLI_DECODER_RESULT_SUCCESS;
  return ok && decoded_size == original.size() && std::equal(original.begin(), original.end(), decoded.begin());
}

/// The compressed streams of the previous run, by the SHA-256 of the file
/// each one holds. Quality-11 Brotli takes seconds per megabyte and most
/// files do not change between builds; a cached stream is used only after
/// it decodes to the file again, so a stale or damaged cache costs time,
/// never correctness.
class StreamCache {
 public:
  explicit StreamCache(fs::path path) : path_(std::move(path)) { load(); }

  const Bytes* find(const Digest& digest) const {
    const auto it = previous_.find(digest);
    return it == previous_.end() ? nullptr : &it->second;
  }

  /// Carries a stream into the cache written by save().
  void keep(const Digest& digest, const Bytes& stream) { current_[digest] = stream; }

  void save() const {
    std::string out(kMagic);
    for (const auto& [digest, stream] : current_) {
      out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
      std::uint64_t size = stream.size();
      for (int i = 0; i < 8; ++i, size >>= 8) out += static_cast<char>(size & 0xff);
      out.append(reinterpret_cast<const char*>(stream.data()), stream.size());
    }
    write_if_changed(path_, out);
  }

 private:
  static constexpr std::string_view kMagic = "quillora-embed stream cache 1\n";

  /// Reads the cache; a missing or malformed file counts as empty.
  void load() {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return;
    const Bytes bytes = read_file(path_);
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return;
    std::map<Digest, Bytes> entries;
    std::size_t at = kMagic.size();
    while (at < bytes.size()) {
      if (bytes.size() - at < sizeof(Digest) + 8) return;
      Digest digest;
      std::copy_n(bytes.begin() + at, digest.size(), digest.begin());
      at += digest.size();
      std::uint64_t size = 0;
      for (int i = 7; i >= 0; --i) size = (size << 8) | bytes[at + i];
      at += 8;
      if (size > bytes.size() - at) return;
      entries[digest] = Bytes(bytes.begin() + at, bytes.begin() + at + size);
      at += size;
    }
    previous_ = std::move(entries);
  }

  fs::path path_;
  std::map<Digest, Bytes> previous_;
  std::map<Digest, Bytes> current_;
};

bool is_identifier(std::string_view name) {
  if (name.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

bool is_within(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

struct SourceFile {
  std::string key;  // "/assets/app.js"
  fs::path path;
};

/// Every file below `root`, keyed by its path inside it, in ascending byte
/// order of the keys. Symbolic links are embedded only when they name a file
/// inside the folder.
std::vector<SourceFile> collect_files(const fs::path& root) {
  const fs::path real_root = fs::canonical(root);
  std::vector<SourceFile> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    const fs::file_status status = it->symlink_status();
    if (fs::is_directory(status)) continue;
    if (fs::is_symlink(status)) {
      std::error_code ec;
      const fs::path target = fs::canonical(path, ec);
      if (ec) fail("symbolic link " + quoted(path) + " leads nowhere");
      if (!is_within(target, real_root)) fail("symbolic link " + quoted(path) + " leads outside the interface folder");
      if (!fs::is_regular_file(target)) fail("symbolic link " + quoted(path) + " does not lead to a file");
    } else if (!fs::is_regular_file(status)) {
      fail(quoted(path) + " is neither a file nor a folder");
    }
    files.push_back({"/" + path.lexically_relative(root).generic_string(), path});
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.key < b.key; });
  return files;
}

int run_assets(const fs::path& dist, const fs::path& out_prefix, const std::string& fn) {
  if (!is_identifier(fn)) fail("--name must be a C++ identifier, not \"" + fn + "\"");
  if (!fs::is_directory(dist)) {
    fail("the interface folder " + quoted(dist) + " does not exist; build the interface first");
  }
  if (!fs::is_regular_file(dist / "index.html")) {
    fail("the interface folder " + quoted(dist) + " holds no index.html; build the interface first");
  }

  struct Entry {
    std::string key;
    std::size_t offset;
    std::size_t size;
  };
  fs::path bin_path = out_prefix;
  bin_path += ".bin";
  fs::path cpp_path = out_prefix;
  cpp_path += ".cpp";
  fs::path cache_path = out_prefix;
  cache_path += ".cache";
  StreamCache cache(cache_path);

  std::vector<Entry> entries;
  std::vector<std::string> digests;
  Bytes blob;
  for (const SourceFile& file : collect_files(dist)) {
    const Bytes original = read_file(file.path);
    const Digest digest = sha256(original);
    const Bytes* cached = cache.find(digest);
    Bytes compressed;
    if (cached && round_trips(*cached, original)) {
      compressed = *cached;
    } else {
      compressed = brotli_compress(original);
      if (!round_trips(compressed, original)) {
        fail("the compressed stream of " + file.key + " does not decode to the original file");
      }
    }
    cache.keep(digest, compressed);
    entries.push_back({file.key, blob.size(), compressed.size()});
    blob.insert(blob.end(), compressed.begin(), compressed.end());
    if (file.key.ends_with(".js")) digests.push_back(script_digest(digest));
  }
  std::sort(digests.begin(), digests.end());
  const fs::path bin_absolute = fs::absolute(bin_path).lexically_normal();
  const std::string symbol = "quillora_asset_blob_" + fn;
  const auto blob_digest = sha256(blob);

  std::ostringstream cpp;
  // The blob's digest makes any change of the .bin a change of this source,
  // since the compiler does not see what .incbin reads.
  cpp << "// Generated by quillora_embed from " << dist.string() << "; do not edit.\n"
      << "// " << entries.size() << " entries, " << blob.size() << " compressed bytes, blob sha256 "
      << hex(blob_digest.data(), blob_digest.size()) << "\n\n"
      << "#include <span>\n#include <string_view>\n\n#include \"core/assets.hpp\"\n\n"
      << "namespace quillora {\nAssetTable " << fn << "();\n}  // namespace quillora\n\n"
      << "__asm__(\n"
      << "    \".pushsection .rodata\\n\"\n"
      << "    \".balign 16\\n\"\n"
      << "    \".globl " << symbol << "\\n\"\n"
      << "    \".hidden " << symbol << "\\n\"\n"
      << "    \".type " << symbol << ", @object\\n\"\n"
      << "    \"" << symbol << ":\\n\"\n"
      << "    " << cpp_literal(".incbin " + asm_literal(bin_absolute.string())) << " \"\\n\"\n"
      << "    \".size " << symbol << ", . - " << symbol << "\\n\"\n"
      << "    \".popsection\\n\");\n\n"
      << "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char " << symbol << "["
      << blob.size() << "];\n\n"
      << "namespace {\n\n"
      << "constinit const quillora::AssetEntry kEntries[] = {\n";
  for (const Entry& e : entries) {
    cpp << "    {std::string_view{" << cpp_literal(e.key) << ", " << e.key.size() << "}, " << symbol << " + "
        << e.offset << ", " << e.size << "},\n";
  }
  cpp << "};\n\n";
  if (!digests.empty()) {
    cpp << "constexpr std::string_view kScriptDigests[] = {\n";
    for (const std::string& d : digests) cpp << "    " << cpp_literal(d) << ",\n";
    cpp << "};\n\n";
  }
  cpp << "}  // namespace\n\n"
      << "quillora::AssetTable quillora::" << fn << "() {\n"
      << "  return AssetTable(kEntries, "
      << (digests.empty() ? "std::span<const std::string_view>{}" : "kScriptDigests") << ");\n"
      << "}\n";

  // The blob first: the source names it, so it must be in place when the
  // source is newer.
  write_if_changed(bin_path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
  write_if_changed(cpp_path, cpp.str());
  cache.save();
  return 0;
}

int run_icon(const fs::path& png, const fs::path& out_cpp) {
  GError* error = nullptr;
  std::unique_ptr<GdkPixbuf, decltype(&g_object_unref)> pixbuf(gdk_pixbuf_new_from_file(png.c_str(), &error),
                                                               &g_object_unref);
  if (!pixbuf) {
    const std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    fail("cannot decode the icon " + quoted(png) + ": " + message);
  }
  GdkPixbuf* pb = pixbuf.get();
  const int width = gdk_pixbuf_get_width(pb);
  const int height = gdk_pixbuf_get_height(pb);
  if (width != kIconSide || height != kIconSide) {
    fail("the icon " + quoted(png) + " is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels; the window icon must be 32 x 32");
  }
  const bool has_alpha = gdk_pixbuf_get_has_alpha(pb);
  const int channels = gdk_pixbuf_get_n_channels(pb);
  if (gdk_pixbuf_get_colorspace(pb) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pb) != 8 ||
      channels != (has_alpha ? 4 : 3)) {
    fail("the icon " + quoted(png) + " did not decode to 8-bit RGB pixels");
  }
  const int rowstride = gdk_pixbuf_get_rowstride(pb);
  const guint8* pixels = gdk_pixbuf_read_pixels(pb);

  Bytes rgba;
  rgba.reserve(kIconSide * kIconSide * 4);
  for (int y = 0; y < height; ++y) {
    const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * rowstride;
    for (int x = 0; x < width; ++x) {
      const guint8* p = row + x * channels;
      rgba.insert(rgba.end(), {p[0], p[1], p[2], has_alpha ? p[3] : std::uint8_t{255}});
    }
  }

  std::ostringstream cpp;
  cpp << "// Generated by quillora_embed from " << png.string() << "; do not edit.\n"
      << "// The default window icon: 32 x 32 pixels of red, green, blue and alpha, row after row.\n\n"
      << "extern const unsigned char quillora_default_icon_rgba[4096];\n\n"
      << "const unsigned char quillora_default_icon_rgba[4096] = {\n";
  for (std::size_t i = 0; i < rgba.size(); i += 16) {
    cpp << "   ";
    for (std::size_t j = i; j < i + 16; ++j) {
      char byte[8];
      std::snprintf(byte, sizeof byte, " 0x%02x,", rgba[j]);
      cpp << byte;
    }
    cpp << "\n";
  }
  cpp << "};\n";
  write_if_changed(out_cpp, cpp.str());
  return 0;
}

constexpr std::string_view kUsage =
    "usage: quillora_embed assets <dist-dir> <out-prefix> [--name <fn>]\n"
    "       quillora_embed icon <png-file> <out-cpp>\n";

int run(const std::vector<std::string>& args) {
  if (args.size() >= 1 && args[0] == "assets") {
    std::vector<std::string> positional;
    std::string fn = "embedded_assets";
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--name") {
        if (i + 1 >= args.size()) fail("--name needs a function name");
        fn = args[++i];
      } else {
        positional.push_back(args[i]);
      }
    }
    if (positional.size() == 2) return run_assets(positional[0], positional[1], fn);
  } else if (args.size() == 3 && args[0] == "icon") {
    return run_icon(args[1], args[2]);
  }
  std::fputs(kUsage.data(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (sodium_init() < 0) fail("cannot initialise libsodium");
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillora_embed: %s\n", e.what());
    return 1;
  }
}
