#include "core/file_io.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <utility>

#include "core/prefs.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

Failure os_failure(int err) { return fail(os_error_text(err)); }

Status write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_failure(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return success();
}

Status close_checked(Fd& fd) {
  if (::close(fd.release()) != 0 && errno != EINTR) return os_failure(errno);
  return success();
}

// Opens a regular file for writing without following it into a pipe or device.
Status write_in_place(const fs::path& path, std::string_view bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
  if (fd.get() < 0) return os_failure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure(errno);
  if (!S_ISREG(st.st_mode)) return fail("not a regular file: " + path.string());
  if (::ftruncate(fd.get(), 0) != 0) return os_failure(errno);
  if (auto w = write_all(fd.get(), bytes); !w.ok()) return w;
  if (::fsync(fd.get()) != 0) return os_failure(errno);
  return close_checked(fd);
}

std::string temp_name_for(const fs::path& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kChars[rng() % (sizeof kChars - 1)];
  return "." + target.filename().string() + ".quillora-" + suffix;
}

bool cannot_create_beside(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

Result<std::string> read_regular_file(const fs::path& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps a named pipe from stalling the program at open.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return os_failure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure(errno);
  if (S_ISDIR(st.st_mode)) return os_failure(EISDIR);
  if (!S_ISREG(st.st_mode)) return fail("not a regular file: " + path.string());
  if (static_cast<std::size_t>(st.st_size) > max_bytes) return fail("file too large: " + path.string());
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_failure(errno);
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) return fail("file too large: " + path.string());
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

Status write_file_atomically(const fs::path& requested, std::string_view bytes) {
  fs::path target = requested;
  struct stat st {};
  bool exists = false;
  if (::lstat(requested.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Write through the link to the file it names, keeping the link.
      if (char* real = ::realpath(requested.c_str(), nullptr)) {
        target = real;
        std::free(real);
        exists = ::stat(target.c_str(), &st) == 0;
      } else if (errno != ENOENT) {
        return os_failure(errno);
      } else {
        return write_in_place(requested, bytes);  // a dangling link: create its target
      }
    } else {
      exists = true;
    }
  } else if (errno != ENOENT) {
    return os_failure(errno);
  }
  if (exists && S_ISDIR(st.st_mode)) return os_failure(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) return fail("not a regular file: " + requested.string());
  if (exists && st.st_nlink > 1) return write_in_place(target, bytes);

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temp = folder / temp_name_for(target);
    // The mode is filtered by the umask, as for any new file.
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    int err = errno;
    if (exists && cannot_create_beside(err)) return write_in_place(target, bytes);
    return os_failure(err);
  }
  Fd fd(raw);
  auto discard = [&](Status status) {
    ::unlink(temp.c_str());
    return status;
  };
  if (exists) {
    if (::fchmod(fd.get(), st.st_mode & 07777) != 0) return discard(os_failure(errno));
    // Keeping the owner needs privileges we usually lack; the content matters more.
    [[maybe_unused]] int ignored = ::fchown(fd.get(), st.st_uid, st.st_gid);
  }
  if (auto w = write_all(fd.get(), bytes); !w.ok()) return discard(w);
  if (::fsync(fd.get()) != 0) return discard(os_failure(errno));
  if (auto c = close_checked(fd); !c.ok()) return discard(c);
  if (::rename(temp.c_str(), target.c_str()) != 0) return discard(os_failure(errno));
  return success();
}

Status rename_path(const fs::path& from, const fs::path& to, bool no_replace) {
  if (!no_replace) {
    if (::rename(from.c_str(), to.c_str()) != 0) return os_failure(errno);
    return success();
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return success();
  if (errno != EINVAL && errno != ENOSYS) return os_failure(errno);
  // File systems without the flag: a hard link fails when `to` exists, which
  // is just as race-free; then the old name goes.
  if (::link(from.c_str(), to.c_str()) != 0) return os_failure(errno);
  if (::unlink(from.c_str()) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    return os_failure(err);
  }
  return success();
}

Status make_folder(const fs::path& path, bool recursive) {
  if (!recursive) {
    if (::mkdir(path.c_str(), 0777) != 0) return os_failure(errno);
    return success();
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return os_failure(ec.value());
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return os_failure(errno);
  if (!S_ISDIR(st.st_mode)) return os_failure(EEXIST);
  return success();
}

bool path_exists(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace quillora
