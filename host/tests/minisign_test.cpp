/*
 * Signs small files with freshly made keys and checks that verification accepts the untouched
 * parts and refuses altered or mismatched ones. The key and signature are parsed from base64
 * first, then checked against the data and an expected trusted comment. The same parsed pair
 * serves both the in-memory and the file-descriptor verifier. Refusals are matched by their text,
 * so a case cannot pass by failing for an unrelated reason.
 */
#include "core/minisign.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "core/base64.hpp"
#include "core/fd.hpp"
#include "signing_fixture.hpp"

namespace quillora {
namespace {

using testing::flipped;
using testing::SigningKey;
using testing::TempDir;

// Signed along with the file and later compared with what the caller expects, so it ties a
// signature to one version and target.
constexpr const char* kComment = "quillora 1.2.3 linux-x86_64";

class MinisignTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test goes on without a
  // usable key.
  void SetUp() override {
    ASSERT_TRUE(key_.ok()) << "minisign could not make a key";
    file_ = dir_.path() / "package.gz";
    testing::write_file(file_, "package bytes\n\x01\x02\x03 and more");
  }

  // Runs the whole chain and returns the first failure. The key is parsed before the signature, so
  // a bad key is reported even if the signature is bad too.
  Status verify(const std::string& data, const std::string& key_b64, const std::string& sig_b64,
                const std::string& expected = kComment) {
    auto key = parse_minisign_key(key_b64);
    if (!key.ok()) return Failure{key.error()};
    auto sig = parse_minisign_signature(sig_b64);
    if (!sig.ok()) return Failure{sig.error()};
    return verify_minisign(data, key.value(), sig.value(), expected);
  }

  SigningKey key_;
  TempDir dir_;
  std::filesystem::path file_;
};

TEST_F(MinisignTest, PrehashedAndLegacySignaturesVerifyInMemoryAndFromAFile) {
  // Minisign has two forms: legacy signs the file's own bytes, prehashed signs their BLAKE2b hash.
  // The parsed signature must say which one it is, as the verifier has to feed the data
  // differently.
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "prehashed");
    const std::string sig_b64 = key_.sign(file_, kComment, legacy);
    ASSERT_FALSE(sig_b64.empty());
    auto sig = parse_minisign_signature(sig_b64);
    ASSERT_TRUE(sig.ok()) << sig.error();
    EXPECT_EQ(sig.value().prehashed, !legacy);
    EXPECT_EQ(sig.value().trusted_comment, kComment);
    EXPECT_TRUE(verify(testing::read_file(file_), key_.public_b64(), sig_b64).ok());

    // Opened anew on each pass, so the descriptor's offset starts at zero.
    Fd fd(::open(file_.c_str(), O_RDONLY));
    auto key = parse_minisign_key(key_.public_b64());
    ASSERT_TRUE(key.ok());
    Status from_file = verify_minisign_file(fd.get(), key.value(), sig.value(), kComment);
    EXPECT_TRUE(from_file.ok()) << from_file.error();
  }
}

// Zero bytes are still a valid message to sign. The case matters for the file path because mapping
// a file of length zero fails on Linux.
TEST_F(MinisignTest, AnEmptyFileVerifiesFromItsFile) {
  const auto empty = dir_.path() / "empty";
  testing::write_file(empty, "");
  for (bool legacy : {false, true}) {
    auto sig = parse_minisign_signature(key_.sign(empty, kComment, legacy));
    auto key = parse_minisign_key(key_.public_b64());
    ASSERT_TRUE(sig.ok() && key.ok());
    Fd fd(::open(empty.c_str(), O_RDONLY));
    EXPECT_TRUE(verify_minisign_file(fd.get(), key.value(), sig.value(), kComment).ok()) << legacy;
  }
}

// Each case damages one thing; every one of them must be refused, with a
// reason that names what went wrong.
TEST_F(MinisignTest, RefusesEveryDamagedOrForeignPart) {
  SigningKey other;
  ASSERT_TRUE(other.ok());
  const std::string data = testing::read_file(file_);
  const std::string good = key_.sign(file_, kComment);
  const std::string legacy = key_.sign(file_, kComment, /*legacy=*/true);
  const std::string sig_file = *base64_decode(good);
  const auto line_start = [&](int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = sig_file.find('\n', at) + 1;
    return static_cast<long>(at);
  };
  // The signature line's payload: a flipped character of its base64 text
  // changes the signed bytes (the 20th character lies inside the signature).
  std::string sig_line_flipped = sig_file;
  // Swapping between A and B always changes the character yet keeps the text valid base64, so the
  // failure comes from the signature check and not from decoding. Character 20 starts at bit 120,
  // which is byte 15, past the 10 bytes of algorithm and key number.
  sig_line_flipped[line_start(1) + 20] = sig_line_flipped[line_start(1) + 20] == 'A' ? 'B' : 'A';
  // The prefix "trusted comment: " takes 17 characters, so offset 20 falls inside the comment
  // itself.
  std::string comment_flipped = flipped(sig_file, line_start(2) + 20);
  std::string global_flipped = sig_file;
  global_flipped[line_start(3) + 5] = global_flipped[line_start(3) + 5] == 'A' ? 'B' : 'A';

  struct Case {
    const char* name;
    std::string data, key, sig, expected, reason;
  };
  // The global signature covers the trusted comment, so damage to either gives the same reason.
  // The version and target cases carry genuine signatures and fail on the expected comment alone.
  // Cutting one character off the good signature leaves a length that is no multiple of four.
  const Case cases[] = {
      {"a flipped byte in the file", flipped(data, 3), key_.public_b64(), good, kComment, "does not match"},
      {"a flipped last byte, legacy", flipped(data, -1), key_.public_b64(), legacy, kComment, "does not match"},
      {"a flipped signature", data, key_.public_b64(), base64_encode(sig_line_flipped), kComment, "does not match"},
      {"a changed trusted comment", data, key_.public_b64(), base64_encode(comment_flipped), kComment, "trusted comment"},
      {"a flipped global signature", data, key_.public_b64(), base64_encode(global_flipped), kComment, "trusted comment"},
      {"another key", data, other.public_b64(), good, kComment, "another key"},
      {"an older version's signature", data, key_.public_b64(), good, "quillora 1.2.4 linux-x86_64", "1.2.4"},
      {"another target's signature", data, key_.public_b64(), key_.sign(file_, "quillora 1.2.3 darwin-aarch64"), kComment,
       "darwin-aarch64"},
      {"a key that is not base64", data, "not base64!", good, kComment, "not base64"},
      {"a signature that is not base64", data, key_.public_b64(), good.substr(1), kComment, "not base64"},
      {"a key that is a signature file", data, good, good, kComment, "key"},
      {"a signature that is a key file", data, key_.public_b64(), key_.public_b64(), kComment, "signature"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Status outcome = verify(c.data, c.key, c.sig, c.expected);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().find(c.reason), std::string::npos) << outcome.error();
  }
}

}  // namespace
}  // namespace quillora
