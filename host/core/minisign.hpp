#pragma once
// minisign signatures, as the release script makes them: a public key and a
// signature file, each handed over as the base64 text of the whole file.
// Both the prehashed ("ED", BLAKE2b-512 of the file) and the legacy ("Ed",
// the file itself) algorithms are accepted; the trusted comment is signed
// by the global signature and must read exactly what the caller expects.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace quillora {

struct MinisignKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> public_key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED"; false for the legacy "Ed"
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

/// Reads a public key given as base64 of the key file.
Result<MinisignKey> parse_minisign_key(std::string_view base64_file);

/// Reads a signature given as base64 of the signature file.
Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file);

/// Checks `signature` over `data` with `key`, including the global signature
/// over the trusted comment, which must equal `expected_comment`.
Status verify_minisign(std::string_view data, const MinisignKey& key, const MinisignSignature& signature,
                       std::string_view expected_comment);

/// The same over the whole content of an open file, read through a mapping
/// so that a large package is never copied into memory.
Status verify_minisign_file(int fd, const MinisignKey& key, const MinisignSignature& signature,
                            std::string_view expected_comment);

}  // namespace quillora
