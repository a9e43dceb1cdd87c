#include "core/file_io.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/in_place_write.hpp"
#include "core/posix_io.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;

// A new file made through a link that names nothing yet: there are no old
// bytes to lose, only the space to reserve before writing.
Status create_through_link(const fs::path& path, std::string_view bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
  if (fd.get() < 0) return os_failure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure(errno);
  if (!S_ISREG(st.st_mode)) return fail("not a regular file: " + path.string());
  if (st.st_size != 0) return rewrite_in_place(path, bytes);  // made by someone else meanwhile
  const auto size = static_cast<off_t>(bytes.size());
  if (int err = reserve_space(fd.get(), 0, size)) return os_failure(err);
  if (int err = write_fully(fd.get(), bytes, 0)) return os_failure(err);
  if (int err = sync_file(fd.get())) return os_failure(err);
  if (int err = close_checked(fd)) return os_failure(err);
  return success();
}

bool cannot_create_beside(int err) { return err == EACCES || err == EPERM || err == EROFS; }

bool in_group(gid_t gid) {
  if (::getegid() == gid) return true;
  gid_t groups[256];
  const int count = ::getgroups(256, groups);
  for (int i = 0; i < count; ++i) {
    if (groups[i] == gid) return true;
  }
  return false;
}

// Whether the file's mode lets this process write it. The superuser may write
// anything, so for it the file counts as writable when anyone may write it.
bool mode_permits_writing(const struct stat& st) {
  const uid_t user = ::geteuid();
  if (user == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
  if (in_group(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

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
        return create_through_link(requested, bytes);  // a dangling link
      }
    } else {
      exists = true;
    }
  } else if (errno != ENOENT) {
    return os_failure(errno);
  }
  if (exists && S_ISDIR(st.st_mode)) return os_failure(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) return fail("not a regular file: " + requested.string());
  // The file's own protection holds although the folder would let a new file
  // be renamed over it.
  if (exists && !mode_permits_writing(st)) return os_failure(EACCES);
  // Renaming a new file into place would split the links, so the file is
  // rewritten where it is, its old bytes kept in a backup meanwhile.
  if (exists && st.st_nlink > 1) return rewrite_in_place(target, bytes);

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  TempFile temp = create_temp_file(folder, target.filename().string(), 0666);
  if (temp.fd.get() < 0) {
    if (exists && cannot_create_beside(temp.error)) return rewrite_in_place(target, bytes);
    return os_failure(temp.error);
  }
  auto discard = [&](int err) {
    ::unlink(temp.path.c_str());
    return os_failure(err);
  };
  if (exists) {
    if (::fchmod(temp.fd.get(), st.st_mode & 07777) != 0) return discard(errno);
    // Keeping the owner needs privileges we usually lack; the content matters more.
    [[maybe_unused]] int ignored = ::fchown(temp.fd.get(), st.st_uid, st.st_gid);
  }
  if (int err = reserve_space(temp.fd.get(), 0, static_cast<off_t>(bytes.size()))) return discard(err);
  if (int err = write_fully(temp.fd.get(), bytes, 0)) return discard(err);
  if (int err = sync_file(temp.fd.get())) return discard(err);
  if (int err = close_checked(temp.fd)) return discard(err);
  if (::rename(temp.path.c_str(), target.c_str()) != 0) return discard(errno);
  // The new name on disk too, or a crash could bring the old file back.
  if (int err = sync_folder(folder)) return os_failure(err);
  return success();
}

Status rename_path(const fs::path& from, const fs::path& to, bool no_replace) {
  if (!no_replace) {
    if (::rename(from.c_str(), to.c_str()) != 0) return os_failure(errno);
    return success();
  }
  if (int err = rename_without_replacing(from, to)) return os_failure(err);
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
