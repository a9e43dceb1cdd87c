/*
 * Runs one blocking libcurl transfer per `fetch_to` call and feeds the body to a sink piece by
 * piece. `on_body` announces the start, counts the bytes against the limit and passes them on.
 * When it stops the transfer it leaves the reason in the shared `Transfer`, because curl's own
 * code would only tell of a failed write. `fetch_text` takes the same path with a sink that
 * appends to a string.
 */
#include "core/update_fetch.hpp"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "core/update_manifest.hpp"

namespace quillora {
namespace {

constexpr std::uint64_t kManifestMaxBytes = 1u << 20;          // 1 MiB
constexpr std::uint64_t kPackageMaxBytes = 512ull << 20;       // 512 MiB

struct Transfer {
  const DownloadSink* sink;
  CURL* curl;
  std::uint64_t received = 0;
  std::uint64_t max_bytes = 0;
  bool started = false;
  std::optional<std::string> failure;  // why our side stopped the transfer
};

// Reached from the first piece and again after a successful end; the flag lets only the first call
// through. Curl gives -1 for an unknown length, which is passed on as nothing.
void start(Transfer& t) {
  if (t.started) return;
  t.started = true;
  curl_off_t length = -1;
  std::optional<std::uint64_t> announced;
  if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
    announced = static_cast<std::uint64_t>(length);
  }
  if (t.sink->started) t.sink->started(announced);
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  start(t);
  t.received += n;
  // Counts what really arrives, so the limit also holds when no length was announced. The piece
  // that crosses it is not written: at 1,040,000 bytes of 1,048,576, one of 16,384 is refused
  // whole.
  if (t.max_bytes && t.received > t.max_bytes) {
    t.failure = "the response is larger than " + std::to_string(t.max_bytes) + " bytes";
    return CURL_WRITEFUNC_ERROR;
  }
  if (auto written = t.sink->write(std::string_view(data, n)); !written.ok()) {
    t.failure = written.error();
    return CURL_WRITEFUNC_ERROR;
  }
  return n;
}

// Several threads may fetch at once, yet curl's global set-up runs a single time.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

FetchLimits manifest_limits() {
  FetchLimits l;
  l.total_timeout_s = 60;
  l.max_bytes = kManifestMaxBytes;
  return l;
}

// No overall time limit: a large package may take long as long as bytes keep coming, and the stall
// limit ends it otherwise.
FetchLimits package_limits() {
  FetchLimits l;
  l.max_bytes = kPackageMaxBytes;
  return l;
}

Status fetch_to(const std::string& url, const FetchLimits& limits, const DownloadSink& sink) {
  if (!is_https_url(url)) return fail("only https addresses are allowed: " + url);
  global_init();
  CURL* curl = curl_easy_init();
  if (!curl) return fail("the network client cannot start");
  Transfer t{&sink, curl, 0, limits.max_bytes, false, std::nullopt};
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // The setting above covers the given address, this one the targets of redirects.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (limits.ca_file) curl_easy_setopt(curl, CURLOPT_CAINFO, limits.ca_file->c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_s);
  if (limits.total_timeout_s > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.total_timeout_s);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stall_timeout_s);
  if (limits.max_bytes) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  // Makes a status of 400 or more an error, so that an error page is not taken for the body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "quillora-updater");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) start(t);  // an empty body still starts
  curl_easy_cleanup(curl);
  if (code == CURLE_OK) return success();
  // Our own reason goes first, as it is more exact than curl's code for it.
  if (t.failure) return fail(*t.failure);
  if (code == CURLE_FILESIZE_EXCEEDED) return fail("the response is larger than " + std::to_string(limits.max_bytes) + " bytes");
  if (code == CURLE_UNSUPPORTED_PROTOCOL) return fail("refused an address that is not https (" + std::string(error) + ")");
  // Curl may leave the buffer empty; its general text for the code then stands in.
  return fail(error[0] ? std::string(error) : std::string(curl_easy_strerror(code)));
}

Result<std::string> fetch_text(const std::string& url, const FetchLimits& limits) {
  std::string body;
  DownloadSink sink{nullptr, [&body](std::string_view bytes) {
                      body.append(bytes);
                      return success();
                    }};
  if (auto got = fetch_to(url, limits, sink); !got.ok()) return Failure{got.error()};
  return body;
}

}  // namespace quillora
