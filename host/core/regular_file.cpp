/*
 * Opens a path and judges the type of what was opened; `descriptor_path` then names that same file
 * through /proc while the descriptor stays open.
 */
#include "core/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/prefs.hpp"

namespace quillora {

Result<Fd> open_regular_file(const std::string& path) {
  // O_NOCTTY keeps a terminal named by mistake from becoming the controlling terminal.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.open()) return fail("cannot open " + path + ": " + os_error_text(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail("cannot open " + path + ": " + os_error_text(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file: " + path);
  return fd;
}

std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace quillora
