#include "core/posix_io.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "core/prefs.hpp"

namespace quillora {

namespace fs = std::filesystem;

Failure os_failure(int err) { return fail(os_error_text(err)); }

int write_fully(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int copy_bytes(int from, int to, off_t size) {
  char buffer[65536];
  off_t done = 0;
  while (done < size) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(sizeof buffer, size - done));
    ssize_t n = ::pread(from, buffer, want, done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;  // the file shrank meanwhile: what is there is copied
    if (int err = write_fully(to, std::string_view(buffer, static_cast<std::size_t>(n)), done)) return err;
    done += n;
  }
  return 0;
}

int close_checked(Fd& fd) {
  if (::close(fd.release()) != 0 && errno != EINTR) return errno;
  return 0;
}

int sync_file(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int reserve_space(int fd, off_t current_size, off_t size) {
  if (size <= current_size) return 0;
  int err = 0;
  do {
    err = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ? 0 : errno;
  } while (err == EINTR);
  if (err != EOPNOTSUPP && err != ENOSYS) return err;
  struct statvfs vfs {};
  if (::fstatvfs(fd, &vfs) != 0) return 0;  // nothing to compare with
  const auto needed = static_cast<unsigned long long>(size - current_size);
  return needed > static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize ? ENOSPC : 0;
}

TempFile create_temp_file(const fs::path& folder, const std::string& stem, mode_t mode) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  TempFile temp;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kChars[rng() % (sizeof kChars - 1)];
    temp.path = folder / ("." + stem + ".quillora-" + suffix);
    // The mode is filtered by the umask, as for any new file.
    temp.fd.reset(::open(temp.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (temp.fd.get() >= 0) {
      temp.error = 0;
      return temp;
    }
    temp.error = errno;
    if (temp.error != EEXIST) break;
  }
  return temp;
}

int rename_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the flag: a hard link fails when `to` exists, which
  // is just as race-free; then the old name goes.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    return err;
  }
  return 0;
}

int sync_folder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder we may write but not read cannot be opened to be synced.
  if (fd.get() < 0) return errno == EACCES || errno == EPERM ? 0 : errno;
  // Some file systems cannot sync a folder and say so; their entries are as
  // durable as they get.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

}  // namespace quillora
