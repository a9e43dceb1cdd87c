// The command-line driver, run as a separate process, as a person would.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <sstream>
#include <vector>

#include "test_env.hpp"

// POSIX leaves it to the program to declare this variable. hostcmd() copies the environment from
// it for the child.
extern char** environ;

namespace quillora {
namespace {

using testing::TempDir;
using testing::eventually;
using testing::process_ended;
using testing::read_file;
using testing::write_file;
namespace fs = std::filesystem;

// An exit code of -1 means the program did not start or was ended by a signal.
struct Outcome {
  int exit_code = -1;
  std::string out, err;
};

// Runs hostcmd with `args`, optionally with another PATH.
Outcome hostcmd(const std::vector<std::string>& args, const std::string& path_env = {}) {
  // Holds the captured output. The files are read before the function returns, because the folder
  // belongs to this local object.
  TempDir io;
  auto out = io.path() / "out", err = io.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams go to files, not pipes. A pipe could fill up and block the child while this
  // process sits in waitpid without reading.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e) {
    // The old PATH entry is dropped, not just followed by the new one, since with two entries it
    // would be unclear which one the child uses.
    if (!path_env.empty() && std::string_view(*e).rfind("PATH=", 0) == 0) continue;
    env_store.emplace_back(*e);
  }
  if (!path_env.empty()) env_store.push_back("PATH=" + path_env);
  // posix_spawn takes arrays of char pointers closed by a null. They point into args and
  // env_store, so env_store must be complete before its pointers are collected: adding to it later
  // could move the strings.
  std::vector<char*> argv{const_cast<char*>(QUILLORA_HOSTCMD)}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  Outcome run;
  // The program is started by its own path without a search, so a replaced PATH affects only what
  // hostcmd itself looks up.
  if (posix_spawn(&pid, QUILLORA_HOSTCMD, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_file(out);
  run.err = read_file(err);
  return run;
}

std::string json_args(std::initializer_list<std::pair<const char*, std::string>> members) {
  // Builds the arguments with the JSON library so that quotes and backslashes in paths are
  // escaped. Every value becomes a string.
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : members) j[k] = v;
  return j.dump();
}

// Results go to standard output as one line of JSON, failure texts to standard error. A command
// that fails or is unknown exits with 1, arguments that are not JSON with 2. Command names are
// matched by exact case.
TEST(Hostcmd, AnswersPlainCommands) {
  EXPECT_EQ(hostcmd({"take_opened_file"}).out, "null\n");
  EXPECT_EQ(hostcmd({"list_system_fonts"}).out, "[]\n");
  Outcome pdf = hostcmd({"export_pdf", R"({"content":"x","output":"/tmp/never.pdf"})"});
  EXPECT_EQ(pdf.exit_code, 1);
  EXPECT_EQ(pdf.err, "PDF_UNSUPPORTED\n");
  Outcome unknown = hostcmd({"Take_Opened_File"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "command Take_Opened_File not found\n");
  EXPECT_EQ(hostcmd({"take_opened_file", "{not json"}).exit_code, 2);
}

class HostcmdPandoc : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!fs::exists("/usr/bin/pandoc")) GTEST_SKIP() << "pandoc is not installed";
  }
  TempDir dir_;
};

TEST_F(HostcmdPandoc, ImportsADocxThatPandocMade) {
  auto md = dir_.path() / "source.md";
  auto docx = dir_.path() / "made by pandoc.docx";
  std::ofstream(md) << "# Garden notes\n\nTulips *open* at dawn.\n";
  // The quotes are needed: the docx name contains spaces and the command goes through a shell.
  std::string cmd = "pandoc '" + md.string() + "' -o '" + docx.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  Outcome run = hostcmd({"import_pandoc", json_args({{"input", docx.string()}})});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The output is a JSON string, so parsing it turns the escaped line ends back into real ones.
  auto markdown = nlohmann::json::parse(run.out).get<std::string>();
  EXPECT_EQ(markdown, "# Garden notes\n\nTulips *open* at dawn.\n");

  // PATH now names only the temporary folder, which holds no pandoc, so the search has to fail
  // even though the same input worked before.
  Outcome missing = hostcmd({"import_pandoc", json_args({{"input", docx.string()}})}, dir_.path().string());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "PANDOC_NOT_FOUND\n");
}

TEST_F(HostcmdPandoc, OutsideInputCannotMakePandocRunCode) {
  // The Lua file creates this marker as soon as it is loaded. It also defines Writer, which makes
  // it usable as an output format. An exit code alone could hide a script that ran before the
  // failure, so the marker's absence is the real check.
  auto marker = dir_.path() / "lua-ran";
  auto lua = dir_.path() / "evil.lua";
  std::ofstream(lua) << "io.open('" << marker.string() << "', 'w'):write('ran'):close()\n"
                     << "function Writer(doc, opts) return '' end\n";
  auto out = dir_.path() / "out.docx";

  // Pandoc accepts a Lua file as a format and reads arguments with a leading dash as options. The
  // three calls try the script as format, as input and as output name, and each must fail.
  Outcome as_format = hostcmd({"export_pandoc", json_args({{"content", "# x"}, {"to", lua.string()}, {"output", out.string()}})});
  EXPECT_EQ(as_format.exit_code, 1);
  Outcome as_input = hostcmd({"import_pandoc", json_args({{"input", "--lua-filter=" + lua.string()}})});
  EXPECT_EQ(as_input.exit_code, 1);
  Outcome as_output =
      hostcmd({"export_pandoc", json_args({{"content", "# x"}, {"to", "docx"}, {"output", "--lua-filter=" + lua.string()}})});
  EXPECT_EQ(as_output.exit_code, 1);
  EXPECT_FALSE(fs::exists(marker)) << "the Lua file was run";
  EXPECT_FALSE(fs::exists(out));

  // The formats the interface exports still work.
  Outcome html = hostcmd({"export_pandoc", json_args({{"content", "# Hi"}, {"to", "html"}, {"output", (dir_.path() / "o.html").string()}})});
  EXPECT_EQ(html.exit_code, 0) << html.err;
  EXPECT_NE(read_file(dir_.path() / "o.html").find("<h1 id=\"hi\">Hi</h1>"), std::string::npos);
}

TEST(Hostcmd, StopSignalEndsAConversionThatNeverEnds) {
  TempDir dir;
  const fs::path bin = dir.path() / "bin", pids = dir.path() / "pids", err = dir.path() / "err";
  // A Pandoc that starts a child of its own, notes both, then waits forever.
  write_file(bin / "pandoc", "#!/bin/sh\nsleep 1000000 &\necho $$ $! > '" + pids.string() + ".tmp'\nmv '" +
                                 pids.string() + ".tmp' '" + pids.string() + "'\nwait\n");
  fs::permissions(bin / "pandoc", fs::perms::owner_all);
  write_file(dir.path() / "in.docx", "docx");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string path_env = "PATH=" + bin.string() + ":/usr/bin:/bin";
  const std::string args = json_args({{"input", (dir.path() / "in.docx").string()}});
  std::vector<char*> argv{const_cast<char*>(QUILLORA_HOSTCMD), const_cast<char*>("import_pandoc"),
                          const_cast<char*>(args.c_str()), nullptr};
  std::vector<char*> envp{const_cast<char*>(path_env.c_str()), nullptr};
  pid_t hostcmd_pid = 0;
  ASSERT_EQ(posix_spawn(&hostcmd_pid, QUILLORA_HOSTCMD, &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // The script writes the ids to a temporary name and then moves the file, so once pids exists it
  // holds both numbers.
  ASSERT_TRUE(eventually([&] { return fs::exists(pids); })) << "pandoc never started";
  pid_t pandoc = 0, sleeper = 0;
  std::ifstream(pids) >> pandoc >> sleeper;
  // The ids must be positive before they are used: kill with 0 would signal the test's own process
  // group.
  ASSERT_GT(pandoc, 0);
  ASSERT_GT(sleeper, 0);

  ASSERT_EQ(kill(hostcmd_pid, SIGTERM), 0);
  // The program's bound is a few seconds; the limit here only keeps a broken
  // build from hanging the suite.
  int status = 0;
  // With WNOHANG waitpid returns 0 while the program runs and its id once it has ended, which also
  // collects the status.
  const bool exited = eventually([&] { return waitpid(hostcmd_pid, &status, WNOHANG) == hostcmd_pid; });
  if (!exited) {
    kill(hostcmd_pid, SIGKILL);
    // A negative id addresses a whole process group, so this clean-up can reach the sleep along
    // with pandoc.
    kill(-pandoc, SIGKILL);
    waitpid(hostcmd_pid, &status, 0);
  }
  ASSERT_TRUE(exited) << "hostcmd did not end after SIGTERM";
  // The program must catch the signal and exit by itself with 128 + 15 = 143, as a shell would
  // report it. Dying from the signal directly would fail here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_EQ(read_file(err), "pandoc 변환에 실패했습니다: stopped because the program is ending\n");
  // pandoc must be gone by the time hostcmd has exited, so there is no waiting. Its child may take
  // a moment longer to disappear and is polled.
  EXPECT_TRUE(process_ended(pandoc)) << "pandoc was left running";
  EXPECT_TRUE(eventually([&] { return process_ended(sleeper); })) << "pandoc's child was left running";
}

}  // namespace
}  // namespace quillora
