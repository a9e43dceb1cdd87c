// Document conversion: Pandoc as a child process (started without a shell,
// fed and drained in one poll loop) and PDF text through poppler-cpp.

#include "core/conversion.hpp"

#include "core/utf8.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include "core/fd.hpp"
#include "core/prefs.hpp"
#include "core/regular_file.hpp"

extern char** environ;

namespace quillora {
namespace {

constexpr const char* kNotFound = "PANDOC_NOT_FOUND";
constexpr const char* kStartFailed = "pandoc 실행에 실패했습니다: ";
constexpr const char* kWriteFailed = "pandoc 입력 쓰기에 실패했습니다: ";
constexpr const char* kWaitFailed = "pandoc 실행 대기에 실패했습니다: ";
constexpr const char* kConvertFailed = "pandoc 변환에 실패했습니다: ";
constexpr const char* kPdfFailed = "PDF 변환에 실패했습니다: ";
constexpr const char* kStoppedAtExit = "stopped because the program is ending";

// The descriptor number under which Pandoc inherits the file it imports.
constexpr int kInputFd = 3;

// ---------------------------------------------------------------------------
// Child process

// A write into a pipe whose reader is gone must come back as EPIPE instead
// of killing the host.
void ignore_sigpipe() {
  static const bool done = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    return true;
  }();
  (void)done;
}

struct Pipe {
  Fd read;
  Fd write;
};

// Both ends are close-on-exec (so a child started by another thread cannot
// hold them open) and above the standard descriptors, so that the child's
// dup2 onto 0/1/2 never clobbers a source it still needs.
int make_pipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  Fd ends[2] = {Fd(fds[0]), Fd(fds[1])};
  for (Fd& end : ends) {
    if (end.get() > 2) continue;
    int moved = ::fcntl(end.get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return errno;
    end.reset(moved);
  }
  pipe.read = std::move(ends[0]);
  pipe.write = std::move(ends[1]);
  return 0;
}

int set_nonblocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return errno;
  return 0;
}

enum class Stage { kDone, kStart, kWrite, kWait };

struct ChildRun {
  Stage stage = Stage::kDone;
  int error = 0;   // errno of a failed stage
  int status = 0;  // waitpid status when the stage is kDone
  bool stopped = false;  // killed because the program is ending
  std::string out;
  std::string err;
};

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// ---------------------------------------------------------------------------
// Running children. Each Pandoc run leads a process group of its own, so the
// program's end can stop it together with anything it started. A child stays
// listed until it has ended; it is reaped only after it left the list, so a
// listed process group never belongs to anyone else.

std::mutex running_mutex;
std::condition_variable running_changed;
std::map<pid_t, bool> running;  // pid → stopped by the program's end

// Starts the child and lists it in one step, so the program's end cannot
// miss a child that has just started.
int spawn_listed(pid_t& pid, const SpawnSetup& setup, std::vector<char*>& argv) {
  std::lock_guard<std::mutex> guard(running_mutex);
  if (int e = posix_spawnp(&pid, "pandoc", &setup.actions, &setup.attr, argv.data(), environ)) return e;
  running.emplace(pid, false);
  return 0;
}

// Waits until the child has ended, takes it off the list and reaps it.
// Returns an errno, 0 on success; `stopped` tells whether end_conversions
// killed it.
int finish_child(pid_t pid, int& status, bool& stopped) {
  siginfo_t info{};
  int error = 0;
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  {
    std::lock_guard<std::mutex> guard(running_mutex);
    auto entry = running.find(pid);
    if (entry != running.end()) {
      stopped = entry->second;
      running.erase(entry);
    }
  }
  running_changed.notify_all();
  if (error) return error;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Reads what is available on `fd` into `sink`. Returns false at end of file;
// an error other than "try again" is left in `error`.
bool drain(Fd& fd, std::string& sink, int& error) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n > 0) {
      sink.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) error = errno;
    return true;
  }
}

// Runs "pandoc" with `args`. With `input` the child's standard input is a
// pipe that receives those bytes; without it, the null device. With
// `input_file`, the child inherits that descriptor as kInputFd. Standard
// output and error are collected while the input is written, so neither
// side can block the other. The child is always waited for.
ChildRun run_pandoc(std::vector<std::string> args, const std::string* input, int input_file = -1) {
  ignore_sigpipe();
  ChildRun run;
  auto start_failed = [&run](int err) {
    run.stage = Stage::kStart;
    run.error = err;
    return run;
  };

  Pipe in, out, err;
  if (int e = input ? make_pipe(in) : 0) return start_failed(e);
  if (int e = make_pipe(out)) return start_failed(e);
  if (int e = make_pipe(err)) return start_failed(e);

  SpawnSetup setup;
  if (input) {
    posix_spawn_file_actions_adddup2(&setup.actions, in.read.get(), STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&setup.actions, out.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions, err.write.get(), STDERR_FILENO);
  // After the pipes, which may sit at kInputFd in this process and are moved
  // away from it first; the caller keeps `input_file` itself off kInputFd.
  if (input_file >= 0) posix_spawn_file_actions_adddup2(&setup.actions, input_file, kInputFd);
  // The child starts with SIGPIPE at its default and no blocked signals,
  // whatever this process or the calling thread has set.
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  posix_spawnattr_setsigmask(&setup.attr, &mask);
  posix_spawnattr_setpgroup(&setup.attr, 0);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  args.insert(args.begin(), "pandoc");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (int e = spawn_listed(pid, setup, argv)) return start_failed(e);
  in.read.reset();
  out.write.reset();
  err.write.reset();

  int failure = 0;
  Stage failed_stage = Stage::kWait;
  for (Fd* fd : {&in.write, &out.read, &err.read}) {
    if (fd->open() && failure == 0) failure = set_nonblocking(fd->get());
  }

  size_t written = 0;
  if (input && input->empty()) in.write.reset();
  while (failure == 0 && (in.write.open() || out.read.open() || err.read.open())) {
    pollfd fds[3];
    nfds_t count = 0;
    for (Fd* fd : {&in.write, &out.read, &err.read}) {
      if (!fd->open()) continue;
      fds[count++] = pollfd{fd->get(), static_cast<short>(fd == &in.write ? POLLOUT : POLLIN), 0};
    }
    if (::poll(fds, count, -1) < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    for (nfds_t i = 0; i < count && failure == 0; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in.write.get()) {
        size_t chunk = std::min<size_t>(input->size() - written, 65536);
        ssize_t n = ::write(in.write.get(), input->data() + written, chunk);
        if (n >= 0) {
          written += static_cast<size_t>(n);
          if (written == input->size()) in.write.reset();
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
          failure = errno;
          failed_stage = Stage::kWrite;
        }
      } else {
        bool is_out = fds[i].fd == out.read.get();
        Fd& fd = is_out ? out.read : err.read;
        if (!drain(fd, is_out ? run.out : run.err, failure)) fd.reset();
      }
    }
  }

  // Closing our ends first lets a child that is still writing see a broken
  // pipe and end, so the wait below cannot hang on a full pipe.
  in.write.reset();
  out.read.reset();
  err.read.reset();
  int wait_error = finish_child(pid, run.status, run.stopped);
  if (failure) {
    run.stage = failed_stage;
    run.error = failure;
  } else if (wait_error) {
    run.stage = Stage::kWait;
    run.error = wait_error;
  }
  return run;
}

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// The failure of a run that ended without success.
Failure conversion_failure(const ChildRun& run) {
  if (run.stopped) return fail(std::string(kConvertFailed) + kStoppedAtExit);
  return fail(kConvertFailed + trim_unicode_space(utf8_lossy(run.err)));
}

// A path that begins with "-" would be read by Pandoc as an option.
std::optional<Failure> refuse_option_like(const std::string& path) {
  if (!path.empty() && path.front() == '-') {
    return fail(std::string(kStartFailed) + "a path may not begin with \"-\": " + path);
  }
  return std::nullopt;
}

// Pandoc would wait forever opening a named pipe as its output, or write
// into a device: an output that exists must be a regular file. (Something
// swapped in after this check makes a run that hangs, which blocks only
// exports to that path until the program's end stops it.)
std::optional<Failure> refuse_irregular_output(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return fail(std::string(kStartFailed) + "not a regular file: " + path);
  }
  return std::nullopt;  // a missing output is Pandoc's to create, other errors Pandoc's to report
}

// Pandoc chooses its reader by the input's file name, so the checked file
// gets one: a link of the same name, in a private folder, to the descriptor
// the child inherits. Whatever the path names meanwhile, Pandoc reads the
// file that was checked. The folder goes with this object.
class InputLink {
 public:
  explicit InputLink(const std::string& input) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : base) / "quillora-import-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error_ = errno;
      return;
    }
    folder_ = pattern;
    const std::string link = (folder_ / fs::path(input).filename()).string();
    if (::symlink(("/dev/fd/" + std::to_string(kInputFd)).c_str(), link.c_str()) != 0) {
      error_ = errno;
      return;
    }
    path_ = link;
  }
  ~InputLink() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  InputLink(const InputLink&) = delete;
  InputLink& operator=(const InputLink&) = delete;

  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
  int error_ = 0;
};

// ---------------------------------------------------------------------------
// Per-output-path exclusion: exports to one file take turns. The key is the
// path made absolute and normalised, so two spellings of a file share it.

std::mutex busy_mutex;
std::condition_variable busy_released;
std::set<std::string> busy_outputs;

class OutputLock {
 public:
  explicit OutputLock(const std::string& path) : key_(key_of(path)) {
    std::unique_lock<std::mutex> guard(busy_mutex);
    busy_released.wait(guard, [&] { return busy_outputs.count(key_) == 0; });
    busy_outputs.insert(key_);
  }
  ~OutputLock() {
    {
      std::lock_guard<std::mutex> guard(busy_mutex);
      busy_outputs.erase(key_);
    }
    busy_released.notify_all();
  }
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

 private:
  static std::string key_of(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    fs::path normal = fs::weakly_canonical(absolute, ec);
    return ec ? path : normal.string();
  }
  std::string key_;
};

// ---------------------------------------------------------------------------
// PDF

// poppler reports problems only through one process-wide callback, so PDF
// imports take turns and each collects the lines reported during its run;
// between imports the callback drops them.
std::mutex pdf_mutex;

void collect_poppler_error(const std::string& message, void* closure) {
  if (closure) static_cast<std::vector<std::string>*>(closure)->push_back(message);
}

bool is_trailing_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v'; }

// True for a line (indentation already removed) that Markdown would read as
// a setext underline, a thematic break or an empty list item.
bool looks_like_rule(std::string_view line) {
  while (!line.empty() && is_trailing_space(line.back())) line.remove_suffix(1);
  if (line.empty()) return false;
  if (line.find_first_not_of('-') == std::string_view::npos) return true;
  if (line.find_first_not_of('=') == std::string_view::npos) return true;
  char mark = line.front();
  if (mark != '-' && mark != '*' && mark != '_') return false;
  size_t marks = 0;
  for (char c : line) {
    if (c == mark) {
      ++marks;
    } else if (c != ' ' && c != '\t') {
      return false;
    }
  }
  return marks >= 3;
}

// The position of the "." or ")" of a line that Markdown would read as the
// start of an ordered list item (one to nine digits, the delimiter, then a
// blank or the line's end); npos for any other line.
size_t ordered_list_delimiter(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  if (digits == 0 || digits > 9 || digits == line.size()) return std::string_view::npos;
  if (line[digits] != '.' && line[digits] != ')') return std::string_view::npos;
  if (digits + 1 < line.size() && line[digits + 1] != ' ' && line[digits + 1] != '\t') return std::string_view::npos;
  return digits;
}

// Appends one extracted line without its indentation (which Markdown would
// read as code), escaping a start that would open a heading, a rule or an
// ordered list.
void append_escaped_line(std::string& out, std::string_view line) {
  size_t indent = line.find_first_not_of(" \t");
  if (indent == std::string_view::npos) return;
  line.remove_prefix(indent);
  if (line.front() == '#' || looks_like_rule(line)) out.push_back('\\');
  size_t delimiter = ordered_list_delimiter(line);
  if (delimiter != std::string_view::npos) {
    out.append(line.substr(0, delimiter)).push_back('\\');
    line.remove_prefix(delimiter);
  }
  out.append(line);
}

}  // namespace

// ---------------------------------------------------------------------------

bool is_allowed_export_format(const std::string& to) { return to == "docx" || to == "html"; }

Result<ExportReport> export_pandoc(const std::string& content, const std::string& to, const std::string& output) {
  if (!is_allowed_export_format(to)) return fail(std::string(kStartFailed) + "unsupported output format: " + to);
  if (auto refused = refuse_option_like(output)) return *refused;

  std::vector<std::string> args = {"-f", "gfm+attributes", "-t", to, "-o", output};
  if (to == "html") args.push_back("-s");

  OutputLock lock(output);
  if (auto refused = refuse_irregular_output(output)) return *refused;
  ChildRun run = run_pandoc(std::move(args), &content);
  if (run.stopped) return conversion_failure(run);
  switch (run.stage) {
    case Stage::kStart:
      if (run.error == ENOENT) return fail(kNotFound);
      return fail(kStartFailed + os_error_text(run.error));
    case Stage::kWrite:
      return fail(kWriteFailed + os_error_text(run.error));
    case Stage::kWait:
      return fail(kWaitFailed + os_error_text(run.error));
    case Stage::kDone:
      break;
  }
  if (!exited_cleanly(run.status)) return conversion_failure(run);
  return ExportReport{trim_unicode_space(utf8_lossy(run.err))};
}

Result<std::string> import_pandoc(const std::string& input) {
  if (auto refused = refuse_option_like(input)) return *refused;
  Result<Fd> opened = open_regular_file(input);
  if (!opened.ok()) return fail(kStartFailed + opened.error());
  Fd file = std::move(opened).value();
  if (file.get() == kInputFd) {
    // Kept off the number it is handed to the child under (see run_pandoc).
    int moved = ::fcntl(file.get(), F_DUPFD_CLOEXEC, kInputFd + 1);
    if (moved < 0) return fail(kStartFailed + os_error_text(errno));
    file.reset(moved);
  }
  InputLink link(input);
  if (link.error()) return fail(kStartFailed + os_error_text(link.error()));

  ChildRun run = run_pandoc({link.path(), "-t", "gfm", "--wrap=none"}, nullptr, file.get());
  if (run.stage != Stage::kDone) {
    if (run.stage == Stage::kStart && run.error == ENOENT) return fail(kNotFound);
    return fail(kStartFailed + os_error_text(run.error));
  }
  if (!exited_cleanly(run.status)) return conversion_failure(run);
  return utf8_lossy(run.out);
}

Result<std::string> import_pdf(const std::string& input) {
  // Checked before the turn is taken, so a file that is no PDF at all never
  // holds up other imports.
  Result<Fd> file = open_regular_file(input);
  if (!file.ok()) return fail(kPdfFailed + file.error());

  std::lock_guard<std::mutex> guard(pdf_mutex);
  std::vector<std::string> errors;
  poppler::set_debug_error_function(collect_poppler_error, &errors);
  struct Restore {
    ~Restore() { poppler::set_debug_error_function(collect_poppler_error, nullptr); }
  } restore;

  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(descriptor_path(file.value().get())));
  if (!doc) {
    return fail(kPdfFailed + (errors.empty() ? std::string("cannot open the file") : errors.back()));
  }
  if (doc->is_locked()) return fail(std::string(kPdfFailed) + "the document is password-protected");

  std::vector<std::string> pages;
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    poppler::byte_array bytes = page->text().to_utf8();
    pages.emplace_back(bytes.begin(), bytes.end());
  }
  return pdf_pages_to_markdown(pages);
}

std::size_t end_conversions(std::chrono::milliseconds grace) {
  std::unique_lock<std::mutex> guard(running_mutex);
  running_changed.wait_for(guard, grace, [] { return running.empty(); });
  std::size_t stopped = 0;
  for (auto& [pid, killed] : running) {
    if (killed) continue;
    ::kill(-pid, SIGKILL);
    killed = true;
    ++stopped;
  }
  return stopped;
}

std::string pdf_pages_to_markdown(const std::vector<std::string>& pages) {
  std::string markdown;
  for (const std::string& page : pages) {
    std::string text;
    text.reserve(page.size());
    for (char c : page) {
      if (c != '\f') text.push_back(c);
    }
    while (!text.empty() && is_trailing_space(text.back())) text.pop_back();
    if (text.empty()) continue;

    if (!markdown.empty()) markdown += "\n\n";
    size_t begin = 0;
    for (;;) {
      size_t end = text.find('\n', begin);
      append_escaped_line(markdown, std::string_view(text).substr(begin, end - begin));
      if (end == std::string::npos) break;
      markdown.push_back('\n');
      begin = end + 1;
    }
  }
  return markdown;
}

}  // namespace quillora
