// Downloads, verifies and installs one update package the way the updater
// plugin does, and prints how long each step took and the peak memory, for
// scripts/bench-update.mjs.
//
//   update-bench <package url> <base64 signature> <base64 public key> <version> <executable> [ca file]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/posix_io.hpp"
#include "core/update_fetch.hpp"
#include "core/update_install.hpp"

using namespace quillora;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peak resident size of this process in KiB (VmHWM). getrusage's
// ru_maxrss would not do: it keeps the peak of the process that started this
// one across exec, which for the benchmark is Node holding the package.
long peak_rss_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

int failed(const std::string& step, const std::string& error) {
  std::fprintf(stderr, "%s failed: %s\n", step.c_str(), error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s <url> <signature> <pubkey> <version> <executable> [ca file]\n", argv[0]);
    return 2;
  }
  const std::string url = argv[1];
  auto key = parse_minisign_key(argv[3]);
  if (!key.ok()) return failed("key", key.error());
  PackageCheck check{key.value(), argv[2], argv[4]};
  const std::filesystem::path exe = argv[5];
  FetchLimits limits = package_limits();
  if (argc > 6) limits.ca_file = argv[6];

  auto created = create_staging_file(exe);
  if (!created.ok()) return failed("staging", created.error());
  StagingFile staging = std::move(created).value();
  auto t0 = std::chrono::steady_clock::now();
  ProgressCoalescer progress(256 * 1024);
  std::uint64_t events = 0, sum = 0;
  off_t written = 0;
  DownloadSink sink{[](auto) {},
                    [&](std::string_view bytes) -> Status {
                      if (int err = write_fully(staging.fd.get(), bytes, written)) return os_failure(err);
                      written += static_cast<off_t>(bytes.size());
                      if (auto n = progress.add(bytes.size())) ++events, sum += *n;
                      return success();
                    }};
  if (auto got = fetch_to(url, limits, sink); !got.ok()) return failed("download", got.error());
  if (auto rest = progress.flush()) ++events, sum += *rest;
  const double download_s = seconds_since(t0);
  auto t1 = std::chrono::steady_clock::now();
  if (auto ok = verify_package(staging.fd.get(), check); !ok.ok()) return failed("verify", ok.error());
  const double verify_s = seconds_since(t1);
  staging.fd.reset();
  auto t2 = std::chrono::steady_clock::now();
  if (auto ok = install_package(staging.path, exe, check); !ok.ok()) return failed("install", ok.error());
  const double install_s = seconds_since(t2);
  std::printf("{\"bytes\":%lld,\"progressEvents\":%llu,\"progressSum\":%llu,\"downloadS\":%.3f,\"verifyS\":%.3f,"
              "\"installS\":%.3f,\"peakRssKiB\":%ld}\n",
              static_cast<long long>(written), static_cast<unsigned long long>(events),
              static_cast<unsigned long long>(sum), download_s, verify_s, install_s, peak_rss_kib());
  return 0;
}
