/*
 * Brings a downloaded package from its staging file into the executable's place. The staged file
 * is opened, its name removed and its signature checked; then, under the folder's lock, it is
 * unpacked into a second temporary file that is renamed over the executable. Both temporary files
 * lie in the executable's folder, which keeps the rename within one folder. Up to the rename a
 * failure leaves the old executable as it was.
 */
#include "core/update_install.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <vector>

#include "core/posix_io.hpp"
#include "core/update_manifest.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;

Failure folder_failure(const fs::path& folder, int err) {
  return fail("cannot write the update into " + folder.string() + ": " + os_failure(err).message);
}

// Holds the folder's install lock: an exclusive lock on the folder itself,
// which every open of it takes in turn, whether from this process or another.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_.get() < 0) {
      error_ = errno;
      return;
    }
    // Waits while another holder is at work; a wait cut short by a signal starts again. A
    // constructor cannot return a failure, so the caller must ask `error()` before relying on the
    // lock.
    while (::flock(fd_.get(), LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        return;
      }
    }
  }
  int error() const { return error_; }

 private:
  Fd fd_;
  int error_ = 0;
};

// Unpacks the gzip stream read from `in` into `out`; fails on a damaged or
// incomplete stream and on anything after its end.
Status gunzip(int in, int out) {
  // Adding 16 makes zlib expect a gzip header and trailer, whose checksum it then verifies.
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return fail("the unpacker cannot start");
  std::vector<unsigned char> input(1 << 16), output(1 << 16);
  off_t read_at = 0, write_at = 0;
  int status = Z_OK;
  Status outcome = success();
  while (status != Z_STREAM_END) {
    ssize_t n = ::pread(in, input.data(), input.size(), read_at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome = os_failure(errno);
      break;
    }
    if (n == 0) {
      outcome = fail("the update package is cut short");
      break;
    }
    read_at += n;
    z.next_in = input.data();
    z.avail_in = static_cast<uInt>(n);
    // One block of input can unpack to many blocks of output, so `inflate` is called until the
    // input is used up or the stream ends.
    while (z.avail_in > 0 && status != Z_STREAM_END) {
      z.next_out = output.data();
      z.avail_out = static_cast<uInt>(output.size());
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) break;
      const std::size_t made = output.size() - z.avail_out;
      if (int err = write_fully(out, std::string_view(reinterpret_cast<char*>(output.data()), made), write_at)) {
        outcome = os_failure(err);
        // Only ends the loops; `outcome` is looked at first, so the write error is what gets
        // reported.
        status = Z_ERRNO;
        break;
      }
      write_at += static_cast<off_t>(made);
    }
    if (!outcome.ok()) break;
    if (status != Z_OK && status != Z_STREAM_END) {
      outcome = fail(std::string("the update package is not a valid gzip file") + (z.msg ? std::string(": ") + z.msg : ""));
      break;
    }
    if (status == Z_STREAM_END) {
      char extra = 0;
      // Leftover input or one more readable byte counts as extra, even if it starts another gzip
      // member.
      if (z.avail_in > 0 || ::pread(in, &extra, 1, read_at) > 0) outcome = fail("the update package has data after its end");
    }
  }
  // Failures above break instead of returning, so that zlib's memory is released here.
  inflateEnd(&z);
  return outcome;
}

}  // namespace

// Mode 0600 keeps the package private to its owner and not executable.
Result<StagingFile> create_staging_file(const fs::path& executable) {
  const fs::path folder = executable.parent_path();
  TempFile temp = create_temp_file(folder, executable.filename().string() + ".update", 0600);
  if (temp.error) return folder_failure(folder, temp.error);
  return StagingFile{std::move(temp.fd), std::move(temp.path)};
}

Status verify_package(int fd, const PackageCheck& check) {
  auto signature = parse_minisign_signature(check.signature);
  if (!signature.ok()) return fail("the update's signature is unusable: " + signature.error());
  return verify_minisign_file(fd, check.key, signature.value(), expected_signature_comment(check.version));
}

Status install_package(const fs::path& staged, const fs::path& executable, const PackageCheck& check) {
  const fs::path folder = executable.parent_path();
  // The package is opened once: what is verified is what gets unpacked.
  Fd package(::open(staged.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  const int open_error = package.get() < 0 ? errno : 0;
  std::error_code ignored;
  // The open descriptor keeps the bytes readable after the name is gone, so no staged file stays
  // behind whichever way the install ends.
  fs::remove(staged, ignored);
  if (open_error) return fail("the downloaded update is gone: " + os_failure(open_error).message);
  if (auto verified = verify_package(package.get(), check); !verified.ok()) {
    return fail("the update's signature check failed: " + verified.error());
  }

  FolderLock lock(folder);
  if (lock.error()) return folder_failure(folder, lock.error());
  TempFile next = create_temp_file(folder, executable.filename().string() + ".next", 0755);
  if (next.error) return folder_failure(folder, next.error);
  // Removes the half-made file and passes the failure on; meant for the steps up to the rename,
  // after which that name no longer exists.
  auto discard = [&](Status failure) {
    fs::remove(next.path, ignored);
    return failure;
  };
  // The umask may have taken bits from the mode given at creation; this sets it exactly.
  if (::fchmod(next.fd.get(), 0755) != 0) return discard(folder_failure(folder, errno));
  if (auto unpacked = gunzip(package.get(), next.fd.get()); !unpacked.ok()) return discard(unpacked);
  // The bytes must reach the disk before the rename, or a crash could leave the executable's name
  // on incomplete content.
  if (int err = sync_file(next.fd.get())) return discard(folder_failure(folder, err));
  // Linux refuses to run a file still open for writing, so it is closed before it takes the name.
  if (int err = close_checked(next.fd)) return discard(folder_failure(folder, err));
  if (::rename(next.path.c_str(), executable.c_str()) != 0) return discard(folder_failure(folder, errno));
  // The new executable is already in place here, so a failure is reported with nothing to discard.
  if (int err = sync_folder(folder)) return folder_failure(folder, err);
  return success();
}

}  // namespace quillora
