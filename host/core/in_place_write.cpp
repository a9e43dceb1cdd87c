#include "core/in_place_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/posix_io.hpp"
#include "core/prefs.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBackupSuffix = ".quillora-backup";
// Interrupted saves leave at most this many backups of one document.
constexpr int kBackupNames = 100;
// The document's name in a data-folder backup name is cut to this many bytes,
// so that hash, name and suffix stay within a file name's 255.
constexpr std::size_t kNameBytes = 160;

// FNV-1a, 64 bits: stable across builds, unlike std::hash.
std::string hash_hex(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string short_name(const std::string& name) {
  if (name.size() <= kNameBytes) return name;
  std::size_t end = kNameBytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;  // a character's start
  return name.substr(0, end);
}

fs::path numbered(const fs::path& base, int n) {
  return n == 1 ? base : fs::path(base.string() + "-" + std::to_string(n));
}

// Failures beside the document that the data folder may not share.
bool worth_trying_data_folder(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT || err == ENAMETOOLONG;
}

struct Backup {
  fs::path path;
  Fd fd;  // open for reading the old bytes back
};

// Copies the first `size` bytes of `source` to `base` (or the next free
// numbered name), on disk before this returns. On failure nothing is left.
int write_backup(int source, off_t size, const std::string& temp_stem, const fs::path& base, Backup& out) {
  const fs::path folder = base.parent_path();
  TempFile temp = create_temp_file(folder, temp_stem, 0600);
  if (temp.fd.get() < 0) return temp.error;
  auto discard = [&](int err) {
    ::unlink(temp.path.c_str());
    return err;
  };
  if (int err = reserve_space(temp.fd.get(), 0, size)) return discard(err);
  if (int err = copy_bytes(source, temp.fd.get(), size)) return discard(err);
  if (int err = sync_file(temp.fd.get())) return discard(err);
  for (int n = 1; n <= kBackupNames; ++n) {
    const fs::path name = numbered(base, n);
    int err = rename_without_replacing(temp.path, name);
    if (err == EEXIST) continue;
    if (err) return discard(err);
    if (int synced = sync_folder(folder)) {
      ::unlink(name.c_str());
      return synced;
    }
    out = Backup{name, std::move(temp.fd)};
    return 0;
  }
  return discard(EEXIST);
}

int keep_backup(int source, off_t size, const fs::path& document, Backup& out) {
  const std::string name = document.filename().string();
  int err = write_backup(source, size, name, backup_beside(document), out);
  if (err == 0 || !worth_trying_data_folder(err)) return err;
  auto in_data = backup_in_data_folder(document);
  if (!in_data) return err;
  const fs::path folder = in_data->parent_path();
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  if (ec) return ec.value();
  // Backups hold document text: only their owner reads the folder.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return write_backup(source, size, in_data->filename().string(), *in_data, out);
}

void drop(const Backup& backup) {
  if (::unlink(backup.path.c_str()) == 0) sync_folder(backup.path.parent_path());
}

// After a failed overwrite: the old bytes back into the file, then the backup
// goes. When even that fails, the backup stays and the failure names it.
Failure put_back(int fd, const Backup& backup, off_t old_size, int err) {
  int restored = copy_bytes(backup.fd.get(), fd, old_size);
  if (!restored && ::ftruncate(fd, old_size) != 0) restored = errno;
  if (!restored) restored = sync_file(fd);
  if (restored) return fail(os_error_text(err) + "; the previous content is kept in " + backup.path.string());
  drop(backup);
  return os_failure(err);
}

}  // namespace

fs::path backup_beside(const fs::path& document) {
  return document.parent_path() / ("." + document.filename().string() + kBackupSuffix);
}

std::optional<fs::path> backup_in_data_folder(const fs::path& document) {
  auto data = preference_folder();
  if (!data) return std::nullopt;
  std::error_code ec;
  const fs::path absolute = fs::absolute(document, ec).lexically_normal();
  const std::string name = short_name(document.filename().string());
  return *data / "backups" / (hash_hex(absolute.string()) + "-" + name + kBackupSuffix);
}

Status rewrite_in_place(const fs::path& requested, std::string_view bytes) {
  std::error_code ec;
  const fs::path path = fs::absolute(requested, ec);
  if (ec) return os_failure(ec.value());
  // Read and write: the old bytes are read back for the backup.
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return os_failure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure(errno);
  if (!S_ISREG(st.st_mode)) return fail("not a regular file: " + requested.string());
  const off_t old_size = st.st_size;
  const auto new_size = static_cast<off_t>(bytes.size());

  // Truncating to the same size gives back blocks reserved past the end (a
  // failed reservation may have taken some too).
  auto give_back = [&](int err) {
    [[maybe_unused]] int released = ::ftruncate(fd.get(), old_size);
    return os_failure(err);
  };
  if (int err = reserve_space(fd.get(), old_size, new_size)) return give_back(err);
  Backup backup;
  if (int err = keep_backup(fd.get(), old_size, path, backup)) return give_back(err);
  int err = write_fully(fd.get(), bytes, 0);
  if (!err && ::ftruncate(fd.get(), new_size) != 0) err = errno;
  if (!err) err = sync_file(fd.get());
  if (err) return put_back(fd.get(), backup, old_size, err);
  drop(backup);
  return success();
}

}  // namespace quillora
