/*
 * Reads minisign keys and signatures and checks a package against them with libsodium. Parsing
 * undoes two layers of base64, the whole file and then its data lines, and splits the raw bytes by
 * fixed offsets. Both verify functions first run check_ready, then pick the signed message (a
 * digest or the content itself) and hand it to verify_signed, which goes on to verify_comment.
 * Success therefore needs a matching key id, two valid signatures and the expected trusted
 * comment.
 */
#include "core/minisign.hpp"

#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "core/base64.hpp"
#include "core/posix_io.hpp"

namespace quillora {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

bool sodium_ready() {
  // The static makes initialisation run once, even with several threads. sodium_init returns 1
  // when the library was already initialised, so only a negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The file's lines, without their line ends ("\n" or "\r\n").
std::vector<std::string> lines_of(std::string_view text) {
  // Blank lines are kept, so the parsers can rely on fixed line positions; a final "\n" adds no
  // extra line.
  std::vector<std::string> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Copies exactly N bytes without a check, so `bytes` must hold at least N. The parsers test the
// decoded size before calling it.
template <std::size_t N>
void copy_into(std::array<unsigned char, N>& out, std::string_view bytes) {
  std::memcpy(out.data(), bytes.data(), N);
}

std::optional<std::vector<std::string>> decoded_lines(std::string_view base64_file) {
  auto file = base64_decode(base64_file);
  if (!file) return std::nullopt;
  return lines_of(*file);
}

}  // namespace

Result<MinisignKey> parse_minisign_key(std::string_view base64_file) {
  auto lines = decoded_lines(base64_file);
  if (!lines) return fail("the public key is not base64");
  if (lines->size() < 2 || !(*lines)[0].starts_with(kUntrusted)) return fail("the public key is not a minisign key file");
  auto raw = base64_decode((*lines)[1]);
  // 42 bytes are 2 of algorithm, 8 of key id and 32 of public key, which gives the offsets 0, 2
  // and 10 below.
  if (!raw || raw->size() != 42) return fail("the public key line is malformed");
  if (raw->substr(0, 2) != "Ed") return fail("the public key's algorithm is not Ed25519");
  MinisignKey key;
  copy_into(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_into(key.public_key, std::string_view(*raw).substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file) {
  auto lines = decoded_lines(base64_file);
  if (!lines) return fail("the signature is not base64");
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature. The untrusted comment's text is checked for its prefix only and then dropped.
  if (lines->size() < 4 || !(*lines)[0].starts_with(kUntrusted) || !(*lines)[2].starts_with(kTrusted)) {
    return fail("the signature is not a minisign signature file");
  }
  auto raw = base64_decode((*lines)[1]);
  // 74 bytes are 2 of algorithm, 8 of key id and 64 of signature.
  if (!raw || raw->size() != 74) return fail("the signature line is malformed");
  MinisignSignature sig;
  const std::string_view algorithm = std::string_view(*raw).substr(0, 2);
  if (algorithm == "ED") {
    sig.prehashed = true;
  } else if (algorithm == "Ed") {
    sig.prehashed = false;
  } else {
    return fail("the signature's algorithm is unknown");
  }
  copy_into(sig.key_id, std::string_view(*raw).substr(2, 8));
  copy_into(sig.signature, std::string_view(*raw).substr(10, 64));
  // The prefix is cut off because the global signature is checked over the comment's text alone.
  sig.trusted_comment = (*lines)[2].substr(kTrusted.size());
  auto global = base64_decode((*lines)[3]);
  if (!global || global->size() != 64) return fail("the signature's global signature is malformed");
  copy_into(sig.global_signature, *global);
  return sig;
}

namespace {

// The global signature covers the file's signature and the trusted comment.
Status verify_comment(const MinisignKey& key, const MinisignSignature& sig, std::string_view expected_comment) {
  std::string global(sig.signature.begin(), sig.signature.end());
  global += sig.trusted_comment;
  // The raw 64 signature bytes come first, then the comment; another order would make every check
  // fail. libsodium returns 0 for a valid signature.
  if (crypto_sign_verify_detached(sig.global_signature.data(), reinterpret_cast<const unsigned char*>(global.data()),
                                  global.size(), key.public_key.data()) != 0) {
    return fail("the signature's trusted comment does not verify");
  }
  // Compared only once the comment is known to be signed. This turns down a genuine signature that
  // was made for something else.
  if (sig.trusted_comment != expected_comment) {
    return fail("the signature is for \"" + sig.trusted_comment + "\", not \"" + std::string(expected_comment) + "\"");
  }
  return success();
}

Status verify_signed(const unsigned char* message, std::size_t size, const MinisignKey& key,
                     const MinisignSignature& sig, std::string_view expected_comment) {
  if (crypto_sign_verify_detached(sig.signature.data(), message, size, key.public_key.data()) != 0) {
    return fail("the signature does not match the update package");
  }
  return verify_comment(key, sig, expected_comment);
}

Status check_ready(const MinisignKey& key, const MinisignSignature& sig) {
  if (!sodium_ready()) return fail("the signature check cannot start (libsodium)");
  // The id comparison gives a clearer message for a wrong key; the proof itself is the signature
  // check against the public key.
  if (sig.key_id != key.key_id) return fail("the signature was made with another key");
  return success();
}

}  // namespace

Status verify_minisign(std::string_view data, const MinisignKey& key, const MinisignSignature& sig,
                       std::string_view expected_comment) {
  if (auto ready = check_ready(key, sig); !ready.ok()) return ready;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // The legacy form signs the data itself, the prehashed one a 64-byte unkeyed BLAKE2b digest of
  // it. Mixing them up would make a good signature fail.
  if (!sig.prehashed) return verify_signed(bytes, data.size(), key, sig, expected_comment);
  unsigned char digest[crypto_generichash_BYTES_MAX];
  crypto_generichash(digest, sizeof digest, bytes, data.size(), nullptr, 0);
  return verify_signed(digest, sizeof digest, key, sig, expected_comment);
}

Status verify_minisign_file(int fd, const MinisignKey& key, const MinisignSignature& sig,
                            std::string_view expected_comment) {
  if (auto ready = check_ready(key, sig); !ready.ok()) return ready;
  if (sig.prehashed) {
    // Hashed in pieces: memory stays the same whatever the package's size.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<unsigned char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
      // Reading at an explicit offset starts at the file's beginning wherever the descriptor
      // stands, and leaves its position alone. Reads may come up short, so the offset grows by
      // what was really read: 150000 bytes may arrive as 65536, 65536 and 18928, then 0 ends the
      // loop.
      ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
      // A signal interrupted the read before any data came; the same offset is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return os_failure(errno);
      if (n == 0) break;
      crypto_generichash_update(&state, buffer.data(), static_cast<std::size_t>(n));
      offset += n;
    }
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, digest, sizeof digest);
    return verify_signed(digest, sizeof digest, key, sig, expected_comment);
  }
  // The legacy algorithm signs the whole file at once: it is mapped, not copied.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return os_failure(errno);
  const auto size = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file is checked as an empty message.
  if (size == 0) return verify_signed(nullptr, 0, key, sig, expected_comment);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return os_failure(errno);
  // The outcome is kept in a variable because the mapping must last until the check is done. The
  // descriptor stays open and remains the caller's to close.
  Status outcome = verify_signed(static_cast<const unsigned char*>(map), size, key, sig, expected_comment);
  ::munmap(map, size);
  return outcome;
}

}  // namespace quillora
