// The updater's network side against a local https server (scripts/update-server.mjs)
// with a CA made at test time: https only, redirects included; certificates
// verified; size caps; bodies streamed with their announced size.

#include "core/update_fetch.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "test_env.hpp"

namespace quillora {
namespace {

using testing::TempDir;

// The server runs for the whole suite; it ends when its standard input closes.
class HttpsServer {
 public:
  // Starts the server and blocks until it has printed one line of JSON with its ports and CA file.
  // When node cannot be run, the child exits, the pipe closes and the line stays empty, so ok()
  // turns false instead of the constructor hanging.
  HttpsServer() {
    testing::write_file(dir_.path() / "root" / "small.txt", "manifest text");
    testing::write_file(dir_.path() / "root" / "big.bin", std::string(3 << 20, 'x') + "end");
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      const std::string root = (dir_.path() / "root").string(), certs = (dir_.path() / "certs").string();
      ::execlp("node", "node", QUILLORA_SOURCE_DIR "/scripts/update-server.mjs", root.c_str(), certs.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // Kept open for the life of the object, because the server takes the end of this pipe as its
    // signal to stop.
    stdin_ = in[1];
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // With exceptions turned off, a bad or empty line gives a discarded value, which is no object.
    info_ = nlohmann::json::parse(line, nullptr, false);
  }
  ~HttpsServer() {
    if (stdin_ >= 0) ::close(stdin_);
    // The guard matters: pid_ stays -1 when no child was started, and kill(-1) would signal every
    // process the user may signal. Waiting for the child also means it is gone before dir_ deletes
    // the files it serves.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return info_.is_object(); }
  // Needs ok(), since the ports come from the server's JSON line. With `trusted` false the address
  // leads to the port whose certificate the test CA did not issue.
  std::string url(const std::string& path, bool trusted = true) const {
    return "https://127.0.0.1:" + std::to_string(info_[trusted ? "port" : "untrustedPort"].get<int>()) + path;
  }
  // Adds the test CA to `base` and keeps its other limits, such as the size cap.
  FetchLimits limits(FetchLimits base = manifest_limits()) const {
    base.ca_file = info_["ca"].get<std::string>();
    return base;
  }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  nlohmann::json info_;
};

class UpdateFetchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new HttpsServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // A fatal failure here keeps the test body from running, so url() and limits() are not called
  // without the server's JSON.
  void SetUp() override { ASSERT_TRUE(server_->ok()) << "the https test server did not start"; }
  static HttpsServer* server_;
};
HttpsServer* UpdateFetchTest::server_ = nullptr;

TEST_F(UpdateFetchTest, ReadsAManifestOverHttpsWithTheTestCa) {
  auto text = fetch_text(server_->url("/files/small.txt"), server_->limits());
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "manifest text");
}

TEST_F(UpdateFetchTest, RefusesWhatIsNotHttpsOrNotTrustedOrTooLarge) {
  FetchLimits tiny = server_->limits();
  // Far below the 3145731 bytes of big.bin.
  tiny.max_bytes = 100;
  struct Case {
    const char* name;
    std::string url;
    FetchLimits limits;
    const char* reason;
  };
  // Each reason is a part of the expected error, so a case cannot pass by failing for some other
  // cause. The case with the system's CAs uses the address that succeeds elsewhere and differs
  // only in the missing test CA. Without an announced length, the cap has to act on the bytes as
  // they arrive.
  const Case cases[] = {
      {"an http endpoint", "http://127.0.0.1:1/latest.json", server_->limits(), "only https"},
      {"a file address", "file:///etc/hostname", server_->limits(), "only https"},
      {"a redirect to http", server_->url("/redirect?to=http://127.0.0.1:1/latest.json"), server_->limits(), "not https"},
      {"a certificate of another CA", server_->url("/files/small.txt", /*trusted=*/false), server_->limits(),
       "certificate"},
      {"the system's CAs only", server_->url("/files/small.txt"), manifest_limits(), "certificate"},
      {"a body over the cap", server_->url("/files/big.bin"), tiny, "larger than"},
      {"a body over the cap, no length", server_->url("/nolength/big.bin"), tiny, "larger than"},
      {"a missing file", server_->url("/files/none"), server_->limits(), "404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto text = fetch_text(c.url, c.limits);
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find(c.reason), std::string::npos) << text.error();
  }
}

TEST_F(UpdateFetchTest, AHttpsRedirectIsFollowed) {
  auto text = fetch_text(server_->url("/redirect?to=" + server_->url("/files/small.txt")), server_->limits());
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "manifest text");
}

TEST_F(UpdateFetchTest, StreamsABodyInPiecesAfterAnnouncingItsSize) {
  // The 3 MiB of filler plus the three letters of "end": 3145731 bytes.
  const std::uint64_t size = (3 << 20) + 3;
  for (const char* route : {"/files/big.bin", "/nolength/big.bin"}) {
    SCOPED_TRACE(route);
    std::vector<std::optional<std::uint64_t>> starts;
    std::uint64_t received = 0;
    std::size_t pieces = 0, largest = 0;
    bool wrote_before_start = false;
    DownloadSink sink{[&](std::optional<std::uint64_t> length) { starts.push_back(length); },
                      [&](std::string_view bytes) {
                        // Stays true once a piece has come before the size callback.
                        wrote_before_start |= starts.empty();
                        received += bytes.size();
                        largest = std::max(largest, bytes.size());
                        ++pieces;
                        return success();
                      }};
    Status done = fetch_to(server_->url(route), server_->limits(package_limits()), sink);
    ASSERT_TRUE(done.ok()) << done.error();
    EXPECT_FALSE(wrote_before_start);
    ASSERT_EQ(starts.size(), 1u);
    // The callback must run once even when the server gives no length; it then gets nullopt.
    EXPECT_EQ(starts[0], std::string(route).starts_with("/files") ? std::optional<std::uint64_t>(size) : std::nullopt);
    EXPECT_EQ(received, size);
    // More than one piece, none as large as the body, shows that the body is not collected whole
    // before it is handed on.
    EXPECT_GT(pieces, 1u);
    EXPECT_LT(largest, size);
  }
}

TEST_F(UpdateFetchTest, ACutBodyOrAFailedWriteFails) {
  // This sink accepts everything, so the failure can only come from the transfer ending early.
  DownloadSink keep{[](auto) {}, [](std::string_view) { return success(); }};
  Status cut = fetch_to(server_->url("/truncated/big.bin"), server_->limits(package_limits()), keep);
  ASSERT_FALSE(cut.ok());
  EXPECT_NE(cut.error().find("bytes remaining"), std::string::npos) << cut.error();

  // The sink's own error must stop the download and come back word for word.
  DownloadSink full{[](auto) {}, [](std::string_view) { return Status(fail("No space left on device")); }};
  Status refused = fetch_to(server_->url("/files/big.bin"), server_->limits(package_limits()), full);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "No space left on device");
}

TEST(ProgressCoalescer, HandsOutStepsAndTheRestWithAnExactSum) {
  ProgressCoalescer c(100);
  std::uint64_t given = 0, reported = 0;
  int events = 0;
  // With a step of 100, the first three pieces add up to 90 and are held back; the fourth makes
  // 120 and is reported. Later 1 + 0 + 99 reaches exactly 100, which is enough for a report. The
  // last 7 waits for flush().
  for (std::uint64_t piece : {30u, 30u, 30u, 30u, 250u, 1u, 0u, 99u, 7u}) {
    given += piece;
    if (auto n = c.add(piece)) {
      EXPECT_GE(*n, 100u);
      reported += *n;
      ++events;
    }
  }
  if (auto rest = c.flush()) reported += *rest, ++events;
  EXPECT_EQ(reported, given);
  EXPECT_EQ(events, 4);  // 120, 250, 100, and the rest 7
  // The first flush emptied the remainder, so a second one has nothing to report.
  EXPECT_FALSE(c.flush());
}

}  // namespace
}  // namespace quillora
