/*
 * Decides whether a path may be handed to the default application, returning a reason to refuse or
 * nothing. refuse_to_open goes from the name to the opened file's type and mode, then to the name
 * of a link's target, and last to the first bytes of the content. One descriptor serves the type,
 * mode and content checks, so they all describe the same file even if the path is replaced
 * meanwhile.
 */
#include "core/opener_policy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <string_view>

#include "core/prefs.hpp"

namespace quillora {
namespace {

// Endings whose default application runs the file rather than shows it.
constexpr std::string_view kProgramEndings[] = {
    ".desktop", ".sh",   ".bash",  ".zsh",      ".csh",        ".ksh",   ".fish",    ".command", ".py",
    ".pyw",     ".pyc",  ".pl",    ".rb",       ".php",        ".lua",   ".tcl",     ".js",      ".mjs",
    ".cjs",     ".jar",  ".exe",   ".msi",      ".com",        ".bat",   ".cmd",     ".ps1",     ".vbs",
    ".vbe",     ".wsf",  ".scr",   ".appimage", ".run",        ".bin",   ".deb",     ".rpm",     ".snap",
    ".apk",     ".flatpakref", ".flatpakrepo", ".reg",  ".lnk", ".url",  ".app",     ".action",  ".workflow",
    ".elf",     ".out"};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool has_program_ending(const std::filesystem::path& path) {
  // Lowercased to match the table, so "Setup.EXE" is caught by ".exe".
  const std::string name = lower(path.filename().string());
  for (auto ending : kProgramEndings) {
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      return true;
    }
  }
  return false;
}

// The first bytes of programs (ELF, PE), scripts ("#!") and desktop entries.
bool looks_like_program(std::string_view head) {
  // The ELF literal is split because "E" is a hex digit and would otherwise be read as part of the
  // \x escape.
  if (head.substr(0, 4) == "\x7f" "ELF" || head.substr(0, 2) == "MZ" || head.substr(0, 2) == "#!") return true;
  // A byte order mark would hide the group header from the comparison below.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  // A desktop entry may start with comments and blank lines before its group.
  while (!head.empty()) {
    std::size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.rfind("[Desktop Entry]", 0) == 0) return true;
    // The first line that is neither blank nor a comment decides; text further down does not
    // count.
    if (!line.empty() && line[0] != '#') return false;
    if (end == std::string_view::npos) break;
    head.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::optional<std::string> refuse_to_open(const std::filesystem::path& path) {
  if (!path.is_absolute()) return "not an absolute path: " + path.string();
  const std::string refusal = "refusing to open a program, script or desktop entry: " + path.string();
  if (has_program_ending(path)) return refusal;

  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which is then
  // refused by type. Links are followed, so the type and mode below are the target's.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return os_error_text(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may change errno.
    int err = errno;
    ::close(fd);
    return os_error_text(err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;  // a folder opens in the file manager
  }
  std::string head(4096, '\0');
  ssize_t n = S_ISREG(st.st_mode) ? ::read(fd, head.data(), head.size()) : -1;
  ::close(fd);
  if (!S_ISREG(st.st_mode)) return "not a regular file: " + path.string();
  // One execute bit is enough, whether for owner, group or others.
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return refusal;
  // A link's target counts by its own name too.
  std::error_code ec;
  auto target = std::filesystem::canonical(path, ec);
  // A link "notes.txt" to "run.sh" passes the first name check and is caught here.
  if (!ec && has_program_ending(target)) return refusal;
  if (n < 0) return os_error_text(errno);
  // Cuts off the unused zero bytes. An empty file leaves an empty head, which matches nothing and
  // may be opened.
  head.resize(static_cast<std::size_t>(n));
  if (looks_like_program(head)) return refusal;
  return std::nullopt;
}

}  // namespace quillora
