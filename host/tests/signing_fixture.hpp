#pragma once
// Keys and signatures made at test time with the minisign program, handed
// over as the updater receives them: base64 of the key and signature files.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base64.hpp"
#include "test_env.hpp"

namespace quillora::testing {

/// The shell-quoted form of `text`.
inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// A minisign key pair in a scratch folder.
class SigningKey {
 public:
  SigningKey() {
    const auto pub = dir_.path() / "key.pub", sec = dir_.path() / "key.sec";
    ok_ = std::system(("minisign -G -W -p " + quoted(pub) + " -s " + quoted(sec) + " >/dev/null 2>&1").c_str()) == 0;
    public_b64_ = base64_encode(read_file(pub));
  }
  bool ok() const { return ok_; }
  /// The public key as the configuration holds it.
  const std::string& public_b64() const { return public_b64_; }

  /// Signs `file` with `trusted_comment` (legacy algorithm when `legacy`);
  /// base64 of the signature file, "" when minisign failed.
  std::string sign(const std::filesystem::path& file, const std::string& trusted_comment, bool legacy = false) const {
    const auto sig = dir_.path() / "out.minisig";
    std::filesystem::remove(sig);
    std::string cmd = "minisign -S " + std::string(legacy ? "-l " : "") + "-s " + quoted(dir_.path() / "key.sec") +
                      " -m " + quoted(file) + " -t " + quoted(trusted_comment) + " -x " + quoted(sig) +
                      " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return {};
    return base64_encode(read_file(sig));
  }

 private:
  TempDir dir_;
  bool ok_ = false;
  std::string public_b64_;
};

/// Flips one bit of the byte at `index` (from the end when negative).
inline std::string flipped(std::string bytes, long index) {
  std::size_t at = index < 0 ? bytes.size() - static_cast<std::size_t>(-index) : static_cast<std::size_t>(index);
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  return bytes;
}

}  // namespace quillora::testing
