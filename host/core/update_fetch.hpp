#pragma once
// The updater's network side: https only (redirects too), certificates
// verified, bounded in time and size. The manifest is read into memory; a
// package streams into an open file, never whole in memory.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"

namespace quillora {

struct FetchLimits {
  std::optional<std::string> ca_file;  // trust only these certificates (tests)
  long connect_timeout_s = 20;
  long total_timeout_s = 0;            // 0: no overall limit
  long stall_timeout_s = 30;           // fail after this long below 1 byte/s
  std::uint64_t max_bytes = 0;         // 0: no limit
};

/// Limits of the manifest request, and of a package download.
FetchLimits manifest_limits();
FetchLimits package_limits();

/// The body of an https GET, or why it failed.
Result<std::string> fetch_text(const std::string& url, const FetchLimits& limits);

struct DownloadSink {
  /// Called once, before any byte, with the announced size when there is one.
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  /// Called with each piece of the body as it arrives, in order; a failure
  /// stops the download with its text.
  std::function<Status(std::string_view bytes)> write;
};

/// Streams the body of an https GET into `sink`.
Status fetch_to(const std::string& url, const FetchLimits& limits, const DownloadSink& sink);

/// Groups progress into events of at least `step` bytes; `flush` gives the
/// rest. The sum of what it hands out equals the sum of what it was given.
class ProgressCoalescer {
 public:
  explicit ProgressCoalescer(std::uint64_t step) : step_(step) {}
  /// Adds `bytes`; a count to report when a step's worth has gathered.
  std::optional<std::uint64_t> add(std::uint64_t bytes) {
    pending_ += bytes;
    if (pending_ < step_) return std::nullopt;
    return flush();
  }
  /// What has gathered and not been reported yet, if anything.
  std::optional<std::uint64_t> flush() {
    if (pending_ == 0) return std::nullopt;
    return std::exchange(pending_, 0);
  }

 private:
  std::uint64_t step_;
  std::uint64_t pending_ = 0;
};

}  // namespace quillora
