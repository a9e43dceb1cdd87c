// Conversion commands: Pandoc runs are checked against fake `pandoc` scripts
// placed first on PATH (one real Pandoc round trip when it is installed), PDF
// extraction against small PDF files written by the tests themselves.

#include "core/conversion.hpp"
#include "test_env.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;
using quillora::testing::process_ended;
using quillora::testing::ScopedEnv;
using quillora::testing::TempDir;
using quillora::testing::read_file;
using quillora::testing::within_deadline;
using quillora::testing::write_file;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Fixed openings of the reported errors: pandoc could not be run, its input could not be written,
// the conversion failed, the PDF import failed. Tests compare whole messages, so these must equal
// what the commands return byte for byte.
const std::string kStartFailed = "pandoc 실행에 실패했습니다: ";
const std::string kWriteFailed = "pandoc 입력 쓰기에 실패했습니다: ";
const std::string kConvertFailed = "pandoc 변환에 실패했습니다: ";
const std::string kPdfFailed = "PDF 변환에 실패했습니다: ";
const std::string kReplacement = "\xEF\xBF\xBD";

// Gives one entry per line without its newline; a final newline adds no empty entry. A file that
// does not exist gives an empty list, so a fake that did not run shows up as a failed comparison.
std::vector<std::string> read_lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts a private folder first on PATH, so that a script named pandoc in it is found before an
// installed one. /usr/bin and /bin stay behind it because the scripts call tools such as cat, tr
// and touch. The folder itself is created by fake_pandoc, which a test may call again to replace
// the script.
class FakePandocTest : public ::testing::Test {
 protected:
  // Imports read "in.docx", a regular file like every input Pandoc is given.
  FakePandocTest() : path_("PATH", (bin() / "").string() + ":/usr/bin:/bin") { write_file(file("in.docx"), "docx"); }

  fs::path bin() const { return dir_.path() / "bin"; }
  fs::path file(const std::string& name) const { return dir_.path() / name; }

  // Installs `body` as the script run for "pandoc".
  void fake_pandoc(const std::string& body, const std::string& interpreter = "/bin/sh") {
    fs::create_directories(bin());
    fs::path script = bin() / "pandoc";
    write_file(script, "#!" + interpreter + "\n" + body + "\n");
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  // A fake that records its arguments (one per line) and its standard input.
  void recording_pandoc() {
    // "$@" in quotes keeps an argument with spaces in one piece, so it takes one line of the file.
    // The cat afterwards reads the input to its end, without which a large export would meet a
    // closed pipe.
    fake_pandoc("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + file("args").string() + "'\n" +
                "cat > '" + file("stdin").string() + "'");
  }

  // Must stay declared before path_: members are initialised in this order, and the value for
  // path_ is built from dir_. On destruction path_ goes first.
  TempDir dir_;
  ScopedEnv path_;
};

// ---------------------------------------------------------------------------
// PDF page text to Markdown

TEST(PdfPagesToMarkdownTest, JoinsPagesAndEscapesAccidentalBlocks) {
  // Pages lose their form feeds and trailing blanks, blank pages are dropped, and the rest are
  // joined by one blank line: "one", two blank pages and "two" give "one\n\ntwo". Indentation goes
  // from each line, but blanks at the end of a line inside a page stay, as in "a\n---  \nb".
  const struct {
    std::vector<std::string> pages;
    std::string expected;
  } cases[] = {
      {{}, ""},
      {{"Hello\nworld\f"}, "Hello\nworld"},
      {{"one\f", "two\f"}, "one\n\ntwo"},
      {{"one\f", " \n\f", "\f", "two"}, "one\n\ntwo"},  // blank pages vanish
      {{"a\fb  \n\n"}, "ab"},
      {{"  indented first\nlast \t\n"}, "indented first\nlast"},
      // Indentation would make code blocks of ordinary lines; it goes.
      {{"    four spaces\n\ttab\n  \t mixed\nflush"}, "four spaces\ntab\nmixed\nflush"},
      {{"a\n   \nb"}, "a\n\nb"},
      {{"---"}, "\\---"},
      {{"-"}, "\\-"},
      {{"==="}, "\\==="},
      {{"a\n---  \nb"}, "a\n\\---  \nb"},
      {{"# x"}, "\\# x"},
      {{"#hashtag"}, "\\#hashtag"},
      {{"   ## y"}, "\\## y"},
      {{" ======"}, "\\======"},
      {{"    # code"}, "\\# code"},
      {{"    ---"}, "\\---"},
      // Ordered-list starts: digits, "." or ")", then a blank or the end.
      {{"1. First"}, "1\\. First"},
      {{"2) second"}, "2\\) second"},
      {{"  10.\tten"}, "10\\.\tten"},
      {{"2019."}, "2019\\."},
      {{"123456789) nine digits"}, "123456789\\) nine digits"},
      {{"intro\n1. one\n2. two\f", "3. three"}, "intro\n1\\. one\n2\\. two\n\n3\\. three"},
      {{"- - -"}, "\\- - -"},
      {{"* * *"}, "\\* * *"},
      {{"_ _ _"}, "\\_ _ _"},
      {{"***"}, "\\***"},
      {{"title\n===\n# h\f", "---\f"}, "title\n\\===\n\\# h\n\n\\---"},
      // Left alone: ordinary text, bullet items, too few marks, numbers that open no list.
      {{"-x"}, "-x"},
      {{"- item"}, "- item"},
      {{"* *"}, "* *"},
      {{"=-="}, "=-="},
      {{"a # b"}, "a # b"},
      {{"**bold**"}, "**bold**"},
      {{"1234567890. ten digits"}, "1234567890. ten digits"},
      {{"3.14 is pi"}, "3.14 is pi"},
      {{"1.5) ratio"}, "1.5) ratio"},
      {{"a1. b"}, "a1. b"},
      {{"1:"}, "1:"},
      {{". dot"}, ". dot"},
  };
  // Escaping puts one backslash before the mark that would open a block. A list number has at most
  // nine digits, then "." or ")", then a blank or the line's end: "2019." becomes "2019\." while
  // "3.14 is pi" and the ten-digit number stay. Two stars are too few for a rule, so "* *" stays
  // as well.
  for (const auto& c : cases) {
    EXPECT_EQ(pdf_pages_to_markdown(c.pages), c.expected) << ::testing::PrintToString(c.pages);
  }
}

// ---------------------------------------------------------------------------
// Pandoc command lines and data passing

TEST(ExportFormatTest, OnlyDocxAndHtmlAreAllowed) {
  // Pandoc also takes the path of a Lua script as an output format and would run it, so the name
  // has to be one of two known ones. The match is exact: no trimming ("html "), no change of case
  // ("HTML"), no accepting a known beginning ("docx.lua").
  for (const char* to : {"docx", "html"}) EXPECT_TRUE(is_allowed_export_format(to)) << to;
  for (const char* to : {"HTML", "Docx", "gfm", "pdf", "", "html ", "/tmp/x.lua", "docx.lua"}) {
    EXPECT_FALSE(is_allowed_export_format(to)) << to;
  }
}

TEST_F(FakePandocTest, ExportPassesExactArgumentsAndAddsStandaloneOnlyForHtml) {
  recording_pandoc();
  const std::string output = file("my out é (1).docx").string();
  const struct {
    std::string to;
    std::vector<std::string> args;
  } cases[] = {
      {"docx", {"-f", "gfm+attributes", "-t", "docx", "-o", output}},
      {"html", {"-f", "gfm+attributes", "-t", "html", "-o", output, "-s"}},
  };
  // The whole command line is compared, so an added, lost or reordered argument fails. "-s"
  // matters for HTML because Pandoc otherwise writes a fragment.
  for (const auto& c : cases) {
    auto status = export_pandoc("text", c.to, output);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_THAT(read_lines(file("args")), ElementsAreArray(c.args)) << c.to;
  }
}

TEST_F(FakePandocTest, ExportWritesContentByteExactToStandardInput) {
  // The content mixes CR LF with a plain newline and holds characters of two, three and four UTF-8
  // bytes, so a newline conversion or re-encoding on the way to the child would change the
  // recorded file.
  recording_pandoc();
  const std::string content = std::string("# Überschrift\r\n\n漢字 😀 \xE2\x80\x8B\n\0tail", 33);
  auto status = export_pandoc(content, "docx", file("out.docx").string());
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(read_file(file("stdin")), content);
}

// Points this process's standard input at another file for a while, so a
// child that wrongly inherits it can be told apart from one given /dev/null.
class ScopedStdin {
 public:
  // Keeps a duplicate of the current standard input, since dup2 closes the old descriptor 0 when
  // it puts the new file there. The change holds for the whole process, not for one thread.
  explicit ScopedStdin(const fs::path& path) : saved_(::dup(STDIN_FILENO)) {
    int fd = ::open(path.c_str(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~ScopedStdin() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST_F(FakePandocTest, ImportPassesTheCheckedFileUnderItsNameAndNullInput) {
  // The script copies its first argument's file during the run, because the private folder is gone
  // afterwards. /proc/$$/fd/0 is the shell's own standard input, and the last cat sends whatever
  // that holds to the output, which import_pandoc returns.
  fake_pandoc("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + file("args").string() + "'\n" +
              "cat \"$1\" > '" + file("read").string() + "'\n" +
              "readlink /proc/$$/fd/0 > '" + file("stdin-target").string() + "'\n" + "cat");
  write_file(file("host-stdin"), "must not reach pandoc");
  // Opens the file by name, so it has to be written first. Had the child inherited this input, the
  // result below would be its text instead of an empty string.
  ScopedStdin host_stdin(file("host-stdin"));
  const std::string input = file("in put é.docx").string();
  write_file(input, "the document's bytes");
  Result<std::string> result = import_pandoc(input);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), "");
  // Pandoc picks its reader by the file name, so the name stays; the path
  // leads to the file that was opened and checked.
  const std::vector<std::string> args = read_lines(file("args"));
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(fs::path(args[0]).filename(), fs::path(input).filename());
  EXPECT_THAT(std::vector<std::string>(args.begin() + 1, args.end()), ElementsAre("-t", "gfm", "--wrap=none"));
  EXPECT_EQ(read_file(file("read")), "the document's bytes");
  EXPECT_EQ(read_file(file("stdin-target")), "/dev/null\n");
  EXPECT_FALSE(fs::exists(fs::path(args[0]).parent_path())) << "the private folder was left behind";
}

// Reads the hexadecimal signal set after `field` in a /proc status copy.
unsigned long long signal_set(const std::string& status, const std::string& field) {
  // A /proc status line holds the field name, a colon, a tab and hexadecimal digits; stoull skips
  // the tab. A field that is not found gives all bits set, so the checks for zero fail instead of
  // passing by accident.
  size_t at = status.find(field + ":");
  if (at == std::string::npos) return ~0ULL;
  return std::stoull(status.substr(at + field.size() + 1), nullptr, 16);
}

TEST_F(FakePandocTest, ChildInheritsFolderAndEnvironmentButNotSignalSettings) {
  ::setenv("QUILLORA_CONVERSION_PROBE", "probe value", 1);
  // Perl, unlike the shell, keeps the signal mask it was started with.
  auto save = [&](const std::string& name, const std::string& value) {
    return "open(my $" + name + ", '>', '" + file(name).string() + "') or die; print $" + name + " " + value + ";\n";
  };
  fake_pandoc("use Cwd;\n" + save("cwd", "getcwd() . \"\\n\"") + save("env", "$ENV{QUILLORA_CONVERSION_PROBE}") +
                  "open(my $self, '<', '/proc/self/status') or die;\n" + save("status", "join('', <$self>)") +
                  "while (<STDIN>) {}\n",
              "/usr/bin/perl");
  // The calling thread blocks a signal; the child must start unblocked.
  sigset_t blocked, previous;
  // A blocked-signal mask survives both fork and exec, so without a reset the child would start
  // with SIGUSR1 blocked.
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  const std::string cwd = fs::current_path().string() + "\n";
  // In these sets signal n is bit n - 1: SIGPIPE is 13 on Linux, so the bit is 0x1000. An ignored
  // signal stays ignored across exec, so a parent's setting could reach the child.
  const unsigned long long sigpipe_bit = 1ULL << (SIGPIPE - 1);
  for (int command = 0; command < 2; ++command) {
    // Without this the import round could pass on files left by the export round.
    for (const char* name : {"cwd", "env", "status"}) fs::remove(file(name));
    if (command == 0) {
      auto status = export_pandoc("x", "html", file("o.html").string());
      ASSERT_TRUE(status.ok()) << status.error();
    } else {
      Result<std::string> result = import_pandoc(file("in.docx").string());
      ASSERT_TRUE(result.ok()) << result.error();
    }
    EXPECT_EQ(read_file(file("cwd")), cwd);
    EXPECT_EQ(read_file(file("env")), "probe value");
    const std::string status = read_file(file("status"));
    EXPECT_EQ(signal_set(status, "SigIgn") & sigpipe_bit, 0u) << "SIGPIPE ignored in the child";
    EXPECT_EQ(signal_set(status, "SigBlk"), 0u) << "signals blocked in the child";
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::unsetenv("QUILLORA_CONVERSION_PROBE");
}

// ---------------------------------------------------------------------------
// Pandoc outcomes

TEST_F(FakePandocTest, UnsuccessfulEndGivesTrimmedDecodedErrorOutput) {
  // Standard error is decoded and trimmed at both ends; inner newlines stay. In the third case
  // \377 is one invalid byte and \342\202 the first two bytes of a three-byte character, so each
  // gives one replacement character. With no error output the prefix stands alone, and an end by a
  // signal counts as failure like a nonzero exit status.
  const struct {
    std::string script;
    std::string expected;  // empty: success
  } cases[] = {
      {"exit 1", kConvertFailed},
      {"printf '\\nline1\\nline2\\n\\n' >&2; exit 2", kConvertFailed + "line1\nline2"},
      {"printf '  bad \\377\\342\\202 byte\\t\\n' >&2; exit 64", kConvertFailed + "bad " + kReplacement + kReplacement + " byte"},
      {"echo 'ended by a signal' >&2; kill -9 $$", kConvertFailed + "ended by a signal"},
      {"echo 'only a warning' >&2; exit 0", ""},
  };
  for (const auto& c : cases) {
    // Reading the input first matters for the export: if the script ended early, the write could
    // fail and its error would replace the expected one. For the import the input is /dev/null and
    // cat ends at once.
    fake_pandoc("cat > /dev/null\n" + c.script);
    auto exported = export_pandoc("content", "docx", file("out.docx").string());
    Result<std::string> imported = import_pandoc(file("in.docx").string());
    if (c.expected.empty()) {
      EXPECT_TRUE(exported.ok()) << c.script << ": " << exported.error();
      EXPECT_TRUE(imported.ok()) << c.script << ": " << imported.error();
    } else {
      ASSERT_FALSE(exported.ok()) << c.script;
      ASSERT_FALSE(imported.ok()) << c.script;
      EXPECT_EQ(exported.error(), c.expected) << c.script;
      EXPECT_EQ(imported.error(), c.expected) << c.script;
    }
  }
}

TEST_F(FakePandocTest, SuccessfulExportHandsBackItsTrimmedDecodedWarnings) {
  const struct {
    std::string script;
    std::string warnings;
  } cases[] = {
      {"true", ""},
      {"printf ' \\n\\t\\n' >&2", ""},
      {"printf '[WARNING] Could not fetch resource http://h/a.png: gone\\n[WARNING] Could not fetch resource b c.png: x\\n\\n' >&2",
       "[WARNING] Could not fetch resource http://h/a.png: gone\n[WARNING] Could not fetch resource b c.png: x"},
      {"printf 'bad \\377 byte\\n' >&2", "bad " + kReplacement + " byte"},
  };
  for (const auto& c : cases) {
    fake_pandoc("cat > /dev/null\n" + c.script);
    auto exported = export_pandoc("content", "docx", file("out.docx").string());
    ASSERT_TRUE(exported.ok()) << c.script << ": " << exported.error();
    EXPECT_EQ(exported.value().warnings, c.warnings) << c.script;
  }
}

TEST_F(FakePandocTest, ImportReturnsStandardOutputDecodedButUntrimmed) {
  // The document text is decoded like the messages but not trimmed, since leading blanks and final
  // newlines belong to it. In the first case \342\202 is cut short by "A": the two bytes become
  // one replacement character and the "A" is kept.
  const struct {
    std::string script;
    std::string expected;
  } cases[] = {
      {"printf 'a\\377b\\342\\202A'", "a" + kReplacement + "b" + kReplacement + "A"},
      {"true", ""},
      {"printf '  # Title \\n\\n'", "  # Title \n\n"},
      {"printf 'out'; printf 'err' >&2", "out"},
  };
  for (const auto& c : cases) {
    fake_pandoc(c.script);
    Result<std::string> result = import_pandoc(file("in.docx").string());
    ASSERT_TRUE(result.ok()) << c.script << ": " << result.error();
    EXPECT_EQ(result.value(), c.expected) << c.script;
  }
}

TEST_F(FakePandocTest, MissingPandocIsReportedByToken) {
  // This folder is the parent of bin and holds no pandoc itself; /usr/bin is off the list so that
  // an installed Pandoc cannot be found either.
  ScopedEnv empty_path("PATH", dir_.path().string());
  EXPECT_EQ(export_pandoc("x", "docx", file("out.docx").string()).error(), "PANDOC_NOT_FOUND");
  EXPECT_EQ(import_pandoc(file("in.docx").string()).error(), "PANDOC_NOT_FOUND");
}

TEST_F(FakePandocTest, PandocThatMayNotRunGivesTheSystemDescription) {
  fs::create_directories(bin());
  write_file(bin() / "pandoc", "#!/bin/sh\ntouch '" + file("ran").string() + "'\n");
  fs::permissions(bin() / "pandoc", fs::perms::owner_read | fs::perms::owner_write);
  // A path search such as execvp's goes on after a permission error, so an installed pandoc in a
  // later folder would be run. The refusal also holds for root, because Linux wants at least one
  // execute bit.
  ScopedEnv only_bin("PATH", bin().string());
  const std::string expected = kStartFailed + "Permission denied (os error 13)";
  EXPECT_EQ(export_pandoc("x", "docx", file("out.docx").string()).error(), expected);
  EXPECT_EQ(import_pandoc(file("in.docx").string()).error(), expected);
  EXPECT_FALSE(fs::exists(file("ran")));
}

TEST_F(FakePandocTest, RefusedFormatsAndOptionLikePathsStartNothing) {
  fake_pandoc("touch '" + file("ran").string() + "'\ncat > /dev/null");
  const std::string output = file("out.docx").string();
  for (const std::string to : {"/tmp/x.lua", "HTML", "gfm", "", "docx "}) {
    auto status = export_pandoc("x", to, output);
    ASSERT_FALSE(status.ok()) << to;
    EXPECT_EQ(status.error(), kStartFailed + "unsupported output format: " + to);
  }
  // Pandoc would read such a path as an option, or "-" as standard input or output, so it is
  // refused before a process starts.
  for (const std::string path : {"-", "-o", "--lua-filter=/tmp/f.lua"}) {
    const std::string expected = kStartFailed + "a path may not begin with \"-\": " + path;
    EXPECT_EQ(export_pandoc("x", "docx", path).error(), expected);
    EXPECT_EQ(import_pandoc(path).error(), expected);
  }
  EXPECT_FALSE(fs::exists(file("ran")));
  // The same fake does run for an acceptable call.
  ASSERT_TRUE(export_pandoc("x", "html", output).ok());
  EXPECT_TRUE(fs::exists(file("ran")));
}

TEST_F(FakePandocTest, PandocEndingBeforeReadingItsInputGivesWriteFailureAndIsReaped) {
  fake_pandoc("echo $$ > '" + file("pid").string() + "'\necho 'bad option' >&2; exit 2");
  // 8 MiB is far more than a pipe buffers (64 KiB by default on Linux). A short text could fit
  // into the buffer and be written without error before the script ends.
  const std::string content(8 << 20, 'x');
  auto status = within_deadline<Result<ExportReport>>(60, [&] { return export_pandoc(content, "docx", file("out.docx").string()); });
  ASSERT_FALSE(status.ok());
  // The failed write takes precedence over the exit status 2 and the text on standard error.
  EXPECT_EQ(status.error(), kWriteFailed + "Broken pipe (os error 32)");
  const pid_t pid = static_cast<pid_t>(std::stol(read_file(file("pid"))));
  errno = 0;
  // waitpid gives -1 with ECHILD when the child has been collected already; 0 would mean it still
  // runs, and its pid that it was a zombie until this call.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "the child was left unreaped";
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(FakePandocTest, LargeErrorOutputWhileInputIsPendingDoesNotDeadlock) {
  const size_t size = 4 << 20;
  // The script fills standard error before it reads any input. Writing all the content first and
  // reading errors later would leave both sides waiting on full pipes, so the two streams have to
  // be served together.
  fake_pandoc("head -c " + std::to_string(size) + " /dev/zero | tr '\\000' e >&2\n" +
              "cat > '" + file("stdin").string() + "'\nexit 1");
  const std::string content(size, 'c');
  auto status = within_deadline<Result<ExportReport>>(60, [&] { return export_pandoc(content, "docx", file("out.docx").string()); });
  ASSERT_FALSE(status.ok());
  EXPECT_TRUE(status.error() == kConvertFailed + std::string(size, 'e')) << "error output lost or changed";
  EXPECT_EQ(read_file(file("stdin")).size(), size);
}

TEST_F(FakePandocTest, ImportCollectsLargeOutputOnBothStreams) {
  const size_t size = 4 << 20;
  // Standard error is filled first, so a reader that drains standard output to its end before
  // turning to errors would hang here.
  fake_pandoc("head -c " + std::to_string(size) + " /dev/zero | tr '\\000' e >&2\n" +
              "head -c " + std::to_string(size) + " /dev/zero | tr '\\000' o");
  Result<std::string> result =
      within_deadline<Result<std::string>>(60, [&] { return import_pandoc(file("in.docx").string()); });
  ASSERT_TRUE(result.ok()) << result.error().substr(0, 200);
  EXPECT_TRUE(result.value() == std::string(size, 'o')) << "output size " << result.value().size();
}

// ---------------------------------------------------------------------------
// Concurrent exports

TEST_F(FakePandocTest, ExportsToOneOutputPathNeverOverlap) {
  const fs::path log = file("log");
  fake_pandoc("cat > /dev/null\necho start >> '" + log.string() + "'\nsleep 0.2\necho end >> '" + log.string() + "'");
  // "sub/../out.docx" resolves only if sub exists. The fake does not create out.docx, so the three
  // spellings must be recognised as one file before that file exists.
  fs::create_directories(file("sub"));
  // Three spellings of one file.
  const std::vector<std::string> outputs = {file("out.docx").string(), file("sub/../out.docx").string(),
                                            (dir_.path() / "." / "out.docx").string()};
  std::vector<Result<ExportReport>> results(outputs.size(), ExportReport{});
  within_deadline<int>(60, [&] {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < outputs.size(); ++i) {
      threads.emplace_back([&, i] { results[i] = export_pandoc("x", "docx", outputs[i]); });
    }
    for (auto& thread : threads) thread.join();
    return 0;
  });
  for (const auto& status : results) EXPECT_TRUE(status.ok()) << status.error();
  EXPECT_THAT(read_lines(log), ElementsAre("start", "end", "start", "end", "start", "end"));
}

TEST_F(FakePandocTest, ExportsToDifferentPathsRunTogether) {
  // Each run announces itself, then waits (up to 5 s) until both have.
  const fs::path log = file("log");
  // "$6" is the output path, which follows "-f", the input format, "-t", the output format and
  // "-o". The loop makes up to 100 rounds of 0.05 s. If exports waited for each other, the first
  // would give up and log 1, where the test expects 2 twice.
  fake_pandoc("cat > /dev/null\ntouch \"$6.arrived\"\ni=0\n"
              "while [ $i -lt 100 ]; do n=$(ls '" + dir_.path().string() + "' | grep -c 'arrived$'); "
              "[ \"$n\" -ge 2 ] && break; sleep 0.05; i=$((i+1)); done\n"
              "echo \"$n\" >> '" + log.string() + "'");
  within_deadline<int>(60, [&] {
    std::thread a([&] { EXPECT_TRUE(export_pandoc("x", "docx", file("a.docx").string()).ok()); });
    std::thread b([&] { EXPECT_TRUE(export_pandoc("x", "docx", file("b.docx").string()).ok()); });
    a.join();
    b.join();
    return 0;
  });
  EXPECT_THAT(read_lines(log), ElementsAre("2", "2"));
}

// ---------------------------------------------------------------------------
// Real Pandoc

TEST(RealPandocTest, DocxRoundTripKeepsTheMarkdown) {
  if (!fs::exists("/usr/bin/pandoc")) GTEST_SKIP() << "/usr/bin/pandoc is not installed";
  ScopedEnv path("PATH", "/usr/bin:/bin");
  TempDir dir;
  const std::string markdown = "# Title\n\nA paragraph with é and *emphasis*.\n";
  const std::string docx = (dir.path() / "round trip.docx").string();
  auto exported = export_pandoc(markdown, "docx", docx);
  ASSERT_TRUE(exported.ok()) << exported.error();
  Result<std::string> imported = import_pandoc(docx);
  ASSERT_TRUE(imported.ok()) << imported.error();
  EXPECT_EQ(imported.value(), markdown);

  const std::string html = (dir.path() / "page.html").string();
  ASSERT_TRUE(export_pandoc(markdown, "html", html).ok());
  // The doctype shows that "-s" took effect; a fragment would begin with the heading.
  EXPECT_THAT(read_file(html), StartsWith("<!DOCTYPE html>"));
}

TEST(RealPandocTest, AnImageThatCannotBeFetchedIsNamedInTheWarnings) {
  if (!fs::exists("/usr/bin/pandoc")) GTEST_SKIP() << "/usr/bin/pandoc is not installed";
  ScopedEnv path("PATH", "/usr/bin:/bin");
  TempDir dir;
  // A resource that cannot be fetched does not make the run fail, so the returned warnings are how
  // a caller learns that the image is not in the document.
  auto exported = export_pandoc("# T\n\n![gone](quillora-missing/gone.png)\n", "docx", (dir.path() / "x.docx").string());
  ASSERT_TRUE(exported.ok()) << exported.error();
  EXPECT_THAT(exported.value().warnings, HasSubstr("Could not fetch resource quillora-missing/gone.png"));
}

// ---------------------------------------------------------------------------
// PDF import

std::string pdf_string(const std::string& text) {
  // Parentheses delimit a PDF string and the backslash escapes, so all three get a backslash: a(b)
  // becomes (a\(b\)).
  std::string out = "(";
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + ")";
}

// A minimal PDF: one page per entry, each line drawn in Helvetica; with
// `locked`, a standard security handler whose passwords match nothing.
std::string make_pdf(const std::vector<std::vector<std::string>>& pages, bool locked = false) {
  // The object at index i gets number i + 1: catalog 1, page tree 2, font 3. The page tree starts
  // empty, because its list of pages is known after the loop.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  for (const auto& lines : pages) {
    std::string stream = "BT /F1 18 Tf 72 720 Td 24 TL";
    for (const std::string& line : lines) stream += " " + pdf_string(line) + " Tj T*";
    stream += " ET";
    // The page takes the next number and its content the one after: with three objects the first
    // page is 4 and its content 5. After both are added, size() - 1 is 4, the page's number, which
    // goes into kids.
    int content = static_cast<int>(objects.size()) + 2;
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                      "/Contents " + std::to_string(content) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
    kids += std::to_string(objects.size() - 1) + " 0 R ";
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  std::string trailer_extra;
  if (locked) {
    // /O and /U must be 32 bytes each, written as 64 hexadecimal digits. The security handler also
    // uses the first /ID entry to derive its key, hence the /ID in the trailer.
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /O <" + std::string(64, 'A') + "> /U <" + std::string(64, 'B') +
                      "> /P -4 >>");
    trailer_extra = " /Encrypt " + std::to_string(objects.size()) + " 0 R /ID [<0123456789ABCDEF> <0123456789ABCDEF>]";
  }

  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is added: the table needs the byte position where "1 0 obj" begins,
    // which is 9 for the first one, right after the header line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    // Each entry has to be exactly 20 bytes, so that readers can jump straight to entry n: ten
    // digits, blank, five digits, blank, "n", blank, newline. The buffer of 32 holds that and the
    // terminating zero.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + trailer_extra + " >>\n";
  pdf += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST(ImportPdfTest, ExtractsPagesAsEscapedMarkdown) {
  TempDir dir;
  const fs::path path = dir.path() / "two pages.pdf";
  write_file(path, make_pdf({{"Hello PDF"}, {"---", "# Not a heading", "plain line"}}));
  Result<std::string> result = import_pdf(path.string());
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), "Hello PDF\n\n\\---\n\\# Not a heading\nplain line");
}

TEST(ImportPdfTest, PdfWithoutTextGivesEmptyText) {
  TempDir dir;
  const fs::path path = dir.path() / "blank.pdf";
  write_file(path, make_pdf({{}, {}}));
  // A document without text is a success with an empty string, not an error.
  Result<std::string> result = import_pdf(path.string());
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), "");
}

TEST(ImportPdfTest, UnreadableFilesGiveTheCause) {
  TempDir dir;
  const fs::path missing = dir.path() / "missing.pdf";
  Result<std::string> result = import_pdf(missing.string());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), kPdfFailed + "cannot open " + missing.string() + ": No such file or directory (os error 2)");

  const fs::path garbage = dir.path() / "garbage.pdf";
  write_file(garbage, "this is not a PDF file at all\n");
  result = import_pdf(garbage.string());
  ASSERT_FALSE(result.ok());
  EXPECT_THAT(result.error(), StartsWith(kPdfFailed));
  EXPECT_GT(result.error().size(), kPdfFailed.size());
}

TEST(ImportPdfTest, PasswordProtectedDocumentIsRefused) {
  TempDir dir;
  const fs::path path = dir.path() / "locked.pdf";
  write_file(path, make_pdf({{"secret"}}, /*locked=*/true));
  Result<std::string> result = import_pdf(path.string());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), kPdfFailed + "the document is password-protected");
}

TEST(ImportPdfTest, ConcurrentImportsEachGetTheirOwnResult) {
  TempDir dir;
  const fs::path good = dir.path() / "good.pdf";
  write_file(good, make_pdf({{"Hello PDF"}}));
  const fs::path missing = dir.path() / "missing.pdf";
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Good and missing files alternate, so a result handed to the wrong thread would show as text
    // where an error is expected, or the reverse.
    threads.emplace_back([&, i] {
      if (i % 2 == 0) {
        Result<std::string> result = import_pdf(good.string());
        EXPECT_TRUE(result.ok() && result.value() == "Hello PDF");
      } else {
        Result<std::string> result = import_pdf(missing.string());
        EXPECT_THAT(result.error(), HasSubstr(missing.string()));
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

// ---------------------------------------------------------------------------
// A run that never ends

pid_t read_pid(const fs::path& path) { return static_cast<pid_t>(std::stol(read_file(path))); }

// Stops what is still running when a test leaves early, so that waiting for
// its unanswered call cannot hang the suite.
struct StopRunsOnExit {
  // A zero grace stops the runs at once. The object has to be declared after the future it guards:
  // locals are destroyed in reverse order, and the destructor of a future from std::async blocks
  // until its call is over.
  ~StopRunsOnExit() { end_conversions(std::chrono::milliseconds(0)); }
};

bool has_content(const fs::path& path) {
  std::error_code ec;
  // On failure file_size sets ec and returns the largest value, which is above 0, so the second
  // test is needed; && makes sure ec is read after the call.
  return fs::file_size(path, ec) > 0 && !ec;
}

TEST_F(FakePandocTest, ProgramEndStopsAHangingRunWithEverythingItStarted) {
  // A Pandoc that starts a child of its own and then waits forever.
  fake_pandoc("echo $$ > '" + file("pid").string() + ".tmp'; mv '" + file("pid").string() + ".tmp' '" +
              file("pid").string() + "'\n" + "sleep 1000000 &\necho $! > '" + file("sleeper").string() + ".tmp'; mv '" +
              file("sleeper").string() + ".tmp' '" + file("sleeper").string() + "'\nwait");
  // import_pandoc blocks until its run ends, so it goes on a thread of its own. The script writes
  // each pid to a .tmp file and renames it, so a file seen under its final name is complete.
  auto run = std::async(std::launch::async, [&] { return import_pandoc(file("in.docx").string()); });
  StopRunsOnExit stop_left_runs;
  ASSERT_TRUE(quillora::testing::eventually([&] { return has_content(file("pid")) && has_content(file("sleeper")); }));
  const pid_t pandoc = read_pid(file("pid"));
  const pid_t sleeper = read_pid(file("sleeper"));
  ASSERT_FALSE(process_ended(pandoc));

  // The count is of runs that had to be stopped, here one although two processes were running.
  EXPECT_EQ(end_conversions(std::chrono::milliseconds(0)), 1u);
  ASSERT_EQ(run.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the call was never answered";
  Result<std::string> result = run.get();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), kConvertFailed + "stopped because the program is ending");
  EXPECT_TRUE(process_ended(pandoc));
  // The sleeper is Pandoc's child, not this process's, so its end is not collected here and may
  // show a little later; hence the repeated look.
  EXPECT_TRUE(quillora::testing::eventually([&] { return process_ended(sleeper); })) << "Pandoc's own child was left";
  EXPECT_EQ(end_conversions(std::chrono::milliseconds(0)), 0u) << "nothing is left running";
}

TEST_F(FakePandocTest, ProgramEndWaitsForARunThatEndsWithinTheGrace) {
  fake_pandoc("touch '" + file("started").string() + "'\nwhile [ ! -e '" + file("go").string() +
              "' ]; do sleep 0.05; done\nprintf done");
  auto run = std::async(std::launch::async, [&] { return import_pandoc(file("in.docx").string()); });
  StopRunsOnExit stop_left_runs;
  ASSERT_TRUE(quillora::testing::eventually([&] { return fs::exists(file("started")); }));
  // A grace far longer than the run needs: the run ends by itself first.
  auto ending = std::async(std::launch::async, [] { return end_conversions(std::chrono::seconds(600)); });
  write_file(file("go"), "");
  ASSERT_EQ(run.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  Result<std::string> result = run.get();
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), "done");
  // Ready within 30 s despite a grace of 600 s, so end_conversions returns once the last run is
  // over instead of sleeping through the grace. The count is 0 because nothing had to be stopped.
  ASSERT_EQ(ending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(ending.get(), 0u);
}

TEST_F(FakePandocTest, AHangingRunHoldsUpNoOtherConversion) {
  // Every run reads its input: an export whose Pandoc ended before the content
  // was written would fail with a broken pipe, as it should.
  fake_pandoc("case \"${1##*/}\" in hang*) touch '" + file("started").string() + "'\n  while [ ! -e '" +
              file("go").string() + "' ]; do sleep 0.05; done;; esac\ncat > /dev/null\nprintf ok");
  // The script looks at the last part of its first argument. An import passes the document's path
  // there, with its name kept, so hang.docx waits and in.docx does not; for an export the argument
  // is "-f".
  write_file(file("hang.docx"), "docx");
  auto hanging = std::async(std::launch::async, [&] { return import_pandoc(file("hang.docx").string()); });
  StopRunsOnExit stop_left_runs;
  ASSERT_TRUE(quillora::testing::eventually([&] { return fs::exists(file("started")); }));

  const fs::path pdf = file("good.pdf");
  write_file(pdf, make_pdf({{"Hello PDF"}}));
  // Imports, a failing PDF import and an export have to finish while the first run waits; a lock
  // shared by all conversions and held during a run would block here until the deadline.
  within_deadline<int>(60, [&] {
    Result<std::string> other = import_pandoc(file("in.docx").string());
    EXPECT_TRUE(other.ok() && other.value() == "ok") << (other.ok() ? other.value() : other.error());
    Result<std::string> text = import_pdf(pdf.string());
    EXPECT_TRUE(text.ok() && text.value() == "Hello PDF") << (text.ok() ? text.value() : text.error());
    EXPECT_FALSE(import_pdf(file("missing.pdf").string()).ok());
    EXPECT_TRUE(export_pandoc("x", "html", file("out.html").string()).ok());
    return 0;
  });
  // A zero wait just asks for the state. It proves that the calls above finished during the
  // hanging run and not after it.
  EXPECT_EQ(hanging.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the first run should still wait";
  write_file(file("go"), "");
  ASSERT_EQ(hanging.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(hanging.get().ok());
}

}  // namespace
}  // namespace quillora
