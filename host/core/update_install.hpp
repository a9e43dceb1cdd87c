#pragma once
// Putting a downloaded update in place. The package (the program gzipped)
// is staged beside the executable; installing verifies it again from the
// same open file, unpacks it into a new file in that folder, flushes it,
// renames it over the executable and flushes the folder, so the executable
// is always either the old program or the whole new one. Installs into one
// folder are taken one at a time, across windows and processes.

#include <filesystem>
#include <string>

#include "core/fd.hpp"
#include "core/minisign.hpp"
#include "core/result.hpp"

namespace quillora {

struct StagingFile {
  Fd fd;
  std::filesystem::path path;
};

/// A new, empty staging file beside `executable`; fails at once, naming
/// the folder, when it cannot be written.
Result<StagingFile> create_staging_file(const std::filesystem::path& executable);

/// What a package must verify against.
struct PackageCheck {
  MinisignKey key;
  std::string signature;  // base64 of the signature file
  std::string version;    // the manifest's version, for the trusted comment
};

/// Verifies the staged package in the open file `fd`.
Status verify_package(int fd, const PackageCheck& check);

/// Verifies and installs the staged package at `staged` over `executable`;
/// the staged file is removed whatever the outcome.
Status install_package(const std::filesystem::path& staged, const std::filesystem::path& executable,
                       const PackageCheck& check);

}  // namespace quillora
