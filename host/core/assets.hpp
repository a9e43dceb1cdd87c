#pragma once
// The built interface, embedded in the program as Brotli-compressed entries
// keyed by their path inside the interface folder ("/index.html").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

struct AssetEntry {
  std::string_view key;        // "/assets/index-abc.js"
  const std::uint8_t* data;    // one Brotli stream
  std::size_t size;            // compressed length
};

class AssetTable {
 public:
  AssetTable() = default;
  AssetTable(std::span<const AssetEntry> entries, std::span<const std::string_view> script_digests)
      : entries_(entries), digests_(script_digests) {}

  /// The decoded bytes of an entry, decompressed anew on every call; nothing
  /// for a key that is not in the table.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

  /// "'sha256-<base64>'" for every ".js" entry, in ascending byte order.
  std::span<const std::string_view> script_digests() const { return digests_; }
  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
  std::span<const std::string_view> digests_;
};

/// The table generated from the built interface at compile time.
AssetTable embedded_assets();

/// Turns a request path into a table key: percent-decoded, with a leading "/".
std::string asset_key_for_path(std::string_view request_path);

/// The MIME type served for a key, by its file ending.
std::string_view mime_type_for(std::string_view key);

}  // namespace quillora
