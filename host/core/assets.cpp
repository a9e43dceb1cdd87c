/*
 * Serves compressed entries held in memory: a request path becomes a key, the key finds an entry,
 * and the entry is decompressed. asset_key_for_path makes the key that AssetTable::get looks up
 * before handing the bytes to brotli_decode, and mime_type_for picks a content type from the key's
 * ending alone, whether or not such an entry exists.
 */
#include "core/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace quillora {

namespace {

/// Decodes one complete Brotli stream; nothing when the stream is corrupt,
/// truncated or followed by stray bytes.
std::optional<std::vector<std::uint8_t>> brotli_decode(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(size);
  // The compressed size is only a first guess at the room needed; out.size() is the room and
  // `produced` the part already filled.
  out.resize(size);
  std::size_t produced = 0;
  std::size_t avail_in = size;
  const std::uint8_t* next_in = data;
  for (;;) {
    // Worked out anew each round, because the resize below may move the buffer and leave an old
    // output pointer dangling.
    std::size_t avail_out = out.size() - produced;
    std::uint8_t* next_out = out.data() + produced;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    produced = out.size() - avail_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (avail_in != 0) return std::nullopt;
        out.resize(produced);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // Doubling keeps the number of copies low, and the floor spares small streams many rounds:
        // 100 bytes of room become 4096, then 8192.
        out.resize(std::max<std::size_t>(out.size() * 2, 4096));
        break;
      default:  // an error, or the stream ends before it is complete
        return std::nullopt;
    }
  }
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hex_value(char c) {
  if (c <= '9') return c - '0';
  // Expects a character that passed is_hex_digit. Setting bit 0x20 turns upper case into lower, so
  // 'F' becomes 'f' and yields 15.
  return (c | 0x20) - 'a' + 10;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(),
                    [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kMimeTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".wasm", "application/wasm"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".txt", "text/plain; charset=utf-8"},
    {".xml", "application/xml"},
}};

}  // namespace

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view key) const {
  // A linear search, so the entries need no particular order; of duplicate keys the first wins.
  const auto entry =
      std::find_if(entries_.begin(), entries_.end(), [&](const AssetEntry& e) { return e.key == key; });
  if (entry == entries_.end()) return std::nullopt;
  // A corrupt entry gives the same empty result as an unknown key.
  return brotli_decode(entry->data, entry->size);
}

std::string asset_key_for_path(std::string_view request_path) {
  std::string key;
  key.reserve(request_path.size() + 1);
  for (std::size_t i = 0; i < request_path.size(); ++i) {
    const char c = request_path[i];
    // Decodes one complete escape: "%2F" gives 2 * 16 + 15 = 47, a "/". An incomplete or non-hex
    // one, such as "%4" at the end, is copied literally. Decoded output is not scanned again, so
    // "%2541" becomes "%41".
    if (c == '%' && i + 2 < request_path.size() && is_hex_digit(request_path[i + 1]) &&
        is_hex_digit(request_path[i + 2])) {
      key += static_cast<char>(hex_value(request_path[i + 1]) * 16 + hex_value(request_path[i + 2]));
      i += 2;
    } else {
      key += c;
    }
  }
  // Checked after decoding, so a path starting with "%2F" gets no second slash; an empty path
  // becomes "/".
  if (key.empty() || key.front() != '/') key.insert(key.begin(), '/');
  return key;
}

std::string_view mime_type_for(std::string_view key) {
  // The dot in each ending keeps ".mjs" from matching ".js", so the order of the table does not
  // affect the result.
  for (const auto& [ending, type] : kMimeTypes) {
    if (ends_with_ignoring_case(key, ending)) return type;
  }
  return "application/octet-stream";
}

}  // namespace quillora
