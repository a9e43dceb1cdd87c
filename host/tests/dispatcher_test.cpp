/*
 * Sends commands by name with JSON arguments through command_dispatcher and checks the answers,
 * along with the files, window calls and stderr text they lead to. The tests go through the
 * fixture's call(), which hands the dispatcher the shared pending files, executor and window
 * pointer, then runs the executor until the reply has fired. That state lasts for a whole test, so
 * a later call sees what an earlier one left behind. Window commands need windows_ to be set
 * first; until then they must answer with an error.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "core/dispatcher.hpp"
#include "core/loop_executor.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using nlohmann::json;
using testing::ScopedEnv;
using testing::TempDir;
namespace fs = std::filesystem;

// handled is the dispatcher's own return value, while ok and value come from the reply. For an
// unhandled name they keep their defaults, false and null.
struct Answer {
  bool handled = false;
  bool ok = false;
  json value;
};

class DispatcherTest : public ::testing::Test {
 protected:
  // Runs one request to its answer, as the event loop would.
  Answer call(const std::string& name, json args = json::object(), const std::string& window = "main") {
    Answer a;
    // Atomic because the reply may come from another thread than the one waiting. It is set after
    // ok and value, so whoever reads true also sees the finished answer.
    std::atomic<bool> done{false};
    auto reply = std::make_shared<Reply>([&](bool ok, json v) {
      a.ok = ok;
      a.value = std::move(v);
      done = true;
      executor_.wake();
    });
    // Built anew for each call, so a windows_ pointer set in the middle of a test takes effect
    // from the next request.
    HostState host{pending_, executor_, windows_};
    a.handled = command_dispatcher(Request{name, std::move(args), window, reply}, host);
    // The reply writes to locals of this function by reference, so a handled request must be
    // waited for before returning. An unhandled one is not waited for, since nothing would set
    // done.
    if (a.handled) executor_.run_until([&] { return done.load(); });
    return a;
  }

  // Must stay above home_env_, whose initialiser reads its path: members are initialised in
  // declaration order.
  TempDir home_;
  ScopedEnv home_env_{"HOME", home_.path().string()};
  ScopedEnv xdg_env_{"XDG_DATA_HOME", std::nullopt};
  PendingFile pending_;
  LoopExecutor executor_;
  // Null stands for a host without windows. The pointer is not owned; tests aim it at a local
  // object and make no calls after that object is gone.
  WindowControl* windows_ = nullptr;
};

// Records what the close handshake's commands asked of the windows.
struct RecordingWindows : WindowControl {
  std::vector<std::string> log;
  Status close_window(const std::string& label) override {
    log.push_back("close " + label);
    // The attempt is logged before the label is judged, so a failed close still shows up in the
    // log.
    return label == "gone" ? Status(fail("no window labelled gone")) : success();
  }
  Status keep_window_open(const std::string& label) override {
    log.push_back("keep " + label);
    return success();
  }
  Status run_editing_command(const std::string& label, const std::string& command) override {
    log.push_back(command + " " + label);
    return success();
  }
  Status refuse_window_close(const std::string& label) override {
    log.push_back("refuse " + label);
    return success();
  }
};

TEST_F(DispatcherTest, UnknownNamesAreNotHandled) {
  // Names must match exactly: a different case, a plugin-style name and the empty string are all
  // turned down.
  for (std::string name : {"no_such_command", "Take_Opened_File", "LIST_SYSTEM_FONTS", "plugin:fs|exists", ""}) {
    EXPECT_FALSE(call(name).handled) << name;
  }
  EXPECT_EQ(command_not_found_text("nope"), "command nope not found");
}

TEST_F(DispatcherTest, ArgumentsAreCheckedInOrderBeforeAnythingRuns) {
  struct Case {
    const char* command;
    json args;
    const char* named_key;
  };
  // named_key is the first argument, in checking order, that is absent or of the wrong type. With
  // content 5 and to 7 both are wrong, yet content must be named. The string "true" and null do
  // not pass for a boolean, and an array in place of an object counts as having no keys.
  const Case cases[] = {
      {"set_remember_window_geometry", json::object(), "enabled"},
      {"set_remember_window_geometry", {{"enabled", "true"}}, "enabled"},
      {"set_remember_window_geometry", {{"enabled", nullptr}}, "enabled"},
      {"set_window_material", {{"material", 1}}, "material"},
      {"export_pdf", {{"content", "x"}}, "output"},
      {"export_pandoc", {{"content", 5}, {"to", 7}}, "content"},
      {"export_pandoc", {{"content", "x"}, {"output", "/tmp/o.docx"}}, "to"},
      {"import_pandoc", json::array(), "input"},
      {"show_file_context_menu", {{"file", "/x"}}, "path"},
  };
  for (const auto& c : cases) {
    Answer a = call(c.command, c.args);
    ASSERT_TRUE(a.handled) << c.command;
    ASSERT_FALSE(a.ok) << c.command << " " << c.args.dump();
    auto text = a.value.get<std::string>();
    // The backticks keep a short key such as "to" from matching inside some other word of the
    // message.
    EXPECT_NE(text.find(std::string("`") + c.named_key + "`"), std::string::npos) << text;
    EXPECT_NE(text.find(c.command), std::string::npos) << text;
  }
  EXPECT_FALSE(fs::exists(home_.path() / ".local")) << "no preference was written";
}

TEST_F(DispatcherTest, EveryOpenedFileIsDeliveredOnceInOrder) {
  EXPECT_EQ(call("take_opened_file").value, json(nullptr));
  // Two requests before any page takes one, the second of the same file again.
  for (const char* path : {"/docs/first.md", "/docs/second.md", "/docs/first.md"}) pending_.add(path);
  // Taking the first leaves second and first queued, and third joins behind them. The repeated
  // path is kept as an entry of its own, not merged with the earlier one.
  EXPECT_EQ(call("take_opened_file").value, json("/docs/first.md"));
  pending_.add("/docs/third.md");
  for (const char* path : {"/docs/second.md", "/docs/first.md", "/docs/third.md"}) {
    EXPECT_EQ(call("take_opened_file").value, json(path));
  }
  EXPECT_EQ(call("take_opened_file").value, json(nullptr));
}

TEST_F(DispatcherTest, FileIdentityKnowsOneFileByEveryPathToIt) {
  const fs::path docs = home_.path() / "docs";
  fs::create_directories(docs / "sub");
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before anything links to it.
  std::ofstream(docs / "shared.md") << "# Shared\n";
  std::ofstream(docs / "other.md") << "# Other\n";
  fs::create_directory_symlink(docs, home_.path() / "linkdir");
  fs::create_symlink(docs / "shared.md", home_.path() / "alias.md");
  // Resolving symlinks cannot turn this path into shared.md, so comparing canonical paths would
  // not be enough; the identity has to come from the file itself.
  fs::create_hard_link(docs / "shared.md", home_.path() / "hard.md");
  auto identity = [&](const fs::path& p) { return call("file_identity", {{"path", p.string()}}).value; };

  const json shared = identity(docs / "shared.md");
  // Stops here if there is no identity, because null would equal null and the comparisons below
  // would pass without proving anything.
  ASSERT_TRUE(shared.is_string()) << shared.dump();
  for (const fs::path& same : {home_.path() / "linkdir" / "shared.md", home_.path() / "alias.md",
                               home_.path() / "hard.md", docs / "sub" / ".." / "shared.md"}) {
    EXPECT_EQ(identity(same), shared) << same;
  }
  EXPECT_NE(identity(docs / "other.md"), shared);
  // No identity for a file that is not there (yet), or for a path that is not absolute.
  for (const std::string& none : {(docs / "new.md").string(), std::string("docs/shared.md"), std::string()}) {
    EXPECT_EQ(call("file_identity", {{"path", none}}).value, json(nullptr)) << none;
  }
  EXPECT_FALSE(call("file_identity").ok) << "the path is required";
}

TEST_F(DispatcherTest, IsFolderOnlyForPathsThatLeadToAFolder) {
  const fs::path docs = home_.path() / "docs";
  fs::create_directories(docs);
  std::ofstream(docs / "notes.md") << "# Notes\n";
  fs::create_directory_symlink(docs, home_.path() / "linkdir");
  // Links and ".." are followed. A plain file, a missing path, a relative path and an empty one
  // are answered with false, not with an error.
  const struct {
    std::string path;
    bool folder;
  } cases[] = {
      {docs.string(), true},
      {(home_.path() / "linkdir").string(), true},
      {(docs / ".." / "docs").string(), true},
      {(docs / "notes.md").string(), false},
      {(docs / "missing").string(), false},
      {"docs", false},
      {"", false},
  };
  for (const auto& c : cases) {
    Answer answer = call("is_folder", {{"path", c.path}});
    EXPECT_TRUE(answer.ok) << c.path;
    EXPECT_EQ(answer.value, json(c.folder)) << c.path;
  }
  EXPECT_FALSE(call("is_folder").ok) << "the path is required";
}

TEST_F(DispatcherTest, FixedAnswers) {
  for (int i = 0; i < 2; ++i) {
    Answer fonts = call("list_system_fonts");
    EXPECT_TRUE(fonts.ok);
    EXPECT_EQ(fonts.value, json::array());
  }
  // Both arguments are valid, so the refusal cannot come from the argument check.
  Answer pdf = call("export_pdf", {{"content", "# x"}, {"output", (home_.path() / "x.pdf").string()}});
  EXPECT_FALSE(pdf.ok);
  EXPECT_EQ(pdf.value, json("PDF_UNSUPPORTED"));
  EXPECT_FALSE(fs::exists(home_.path() / "x.pdf"));
}

TEST_F(DispatcherTest, PreferencesRoundTripThroughCommands) {
  EXPECT_EQ(call("get_window_material").value, json(""));
  // Surrounding white space is dropped: " mica\n" is read back as "mica". Setting the empty string
  // brings back the answer given before anything was set.
  EXPECT_EQ(call("set_window_material", {{"material", " mica\n"}}).value, json(nullptr));
  EXPECT_EQ(call("get_window_material").value, json("mica"));
  EXPECT_EQ(call("set_window_material", {{"material", ""}}).value, json(nullptr));
  EXPECT_EQ(call("get_window_material").value, json(""));

  EXPECT_EQ(call("get_remember_window_geometry").value, json(false));
  EXPECT_TRUE(call("set_remember_window_geometry", {{"enabled", true}}).ok);
  EXPECT_EQ(call("get_remember_window_geometry").value, json(true));

  ScopedEnv no_home("HOME", std::nullopt);
  Answer failed = call("set_window_material", {{"material", "blur"}});
  // Success without HOME is accepted too; the text matters just when the call fails.
  if (!failed.ok) {
    EXPECT_EQ(failed.value, json("config directory unavailable"));
  }
}

TEST_F(DispatcherTest, ConversionsAreAnsweredFromTheWorker) {
  ScopedEnv path("PATH", home_.path().string());  // no pandoc here
  const auto input = home_.path() / "in.docx";
  // The input exists, so the error can be put down to the missing pandoc and not to a missing
  // file.
  testing::write_file(input, "docx");
  Answer a = call("import_pandoc", {{"input", input.string()}});
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, json("PANDOC_NOT_FOUND"));
  Answer b = call("export_pandoc", {{"content", "x"}, {"to", "docx"}, {"output", "/tmp/o.docx"}});
  EXPECT_EQ(b.value, json("PANDOC_NOT_FOUND"));
}

TEST_F(DispatcherTest, AnExportAnswersNullOrPandocsWarnings) {
  const fs::path bin = home_.path() / "bin";
  // The script's folder comes first so that it wins over an installed pandoc; the system folders
  // are still needed for the script to find cat.
  ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
  // Exit status is zero in each case, so stderr alone decides the answer: nothing or just white
  // space gives null, while real text comes back under "warnings" without its final newline. The
  // cat drains standard input, so a writer does not meet a closed pipe.
  const struct {
    std::string script;
    json expected;
  } cases[] = {
      {"cat > /dev/null", json(nullptr)},
      {"cat > /dev/null; printf '\n  \n' >&2", json(nullptr)},
      {"cat > /dev/null; printf '[WARNING] Could not fetch resource a.png: replacing image with description\n' >&2",
       json{{"warnings", "[WARNING] Could not fetch resource a.png: replacing image with description"}}},
  };
  for (const auto& c : cases) {
    testing::write_file(bin / "pandoc", "#!/bin/sh\n" + c.script + "\n");
    // A freshly written file is not normally executable, and the script could not be started as
    // pandoc without this.
    fs::permissions(bin / "pandoc", fs::perms::owner_all);
    Answer a = call("export_pandoc", {{"content", "x"}, {"to", "docx"}, {"output", (home_.path() / "o.docx").string()}});
    EXPECT_TRUE(a.ok) << c.script;
    EXPECT_EQ(a.value, c.expected) << c.script;
  }
}

TEST_F(DispatcherTest, CloseHandshakeCommandsActOnTheCallersOwnWindow) {
  EXPECT_EQ(call("close_window").value, json("there are no windows here")) << "no display, no windows";
  RecordingWindows windows;
  windows_ = &windows;
  EXPECT_EQ(call("keep_window_open", json::object(), "win-2").value, json(nullptr));
  // The request comes from win-2 while its argument says main; the log below must show win-2 being
  // closed.
  EXPECT_EQ(call("close_window", {{"label", "main"}}, "win-2").value, json(nullptr)) << "a label argument changes nothing";
  Answer gone = call("close_window", json::object(), "gone");
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.value, json("no window labelled gone"));
  EXPECT_EQ(call("refuse_window_close", json::object(), "win-3").value, json(nullptr));
  EXPECT_EQ(windows.log, (std::vector<std::string>{"keep win-2", "close win-2", "close gone", "refuse win-3"}));
}

TEST_F(DispatcherTest, EditingCommandsRunOnTheCallersPageAndOnlyCutCopyAndPaste) {
  EXPECT_EQ(call("run_editing_command", {{"command", "paste"}}).value, json("there are no windows here"));
  RecordingWindows windows;
  windows_ = &windows;
  for (const char* command : {"cut", "copy", "paste"}) {
    EXPECT_EQ(call("run_editing_command", {{"command", command}}, "win-3").value, json(nullptr)) << command;
  }
  // The match is exact, so "Paste" is refused although "paste" is allowed, and the refusal repeats
  // the name as it was sent.
  for (const char* command : {"selectAll", "Paste", "delete", ""}) {
    Answer refused = call("run_editing_command", {{"command", command}}, "win-3");
    EXPECT_FALSE(refused.ok) << command;
    EXPECT_EQ(refused.value, json(std::string("unknown editing command: ") + command));
  }
  EXPECT_FALSE(call("run_editing_command", json::object(), "win-3").ok) << "the command is required";
  // Three entries prove that the refused commands, and the paste sent before there were windows,
  // never reached this object.
  EXPECT_EQ(windows.log, (std::vector<std::string>{"cut win-3", "copy win-3", "paste win-3"}));
}

TEST_F(DispatcherTest, FileContextMenuWritesOneLineAfterAnsweringNull) {
  ::testing::internal::CaptureStderr();
  Answer a = call("show_file_context_menu", {{"path", ""}});
  Answer b = call("show_file_context_menu", {{"path", "/no/such/file"}});
  // call() returns once the answer is in, but the line is written after it. This further pass lets
  // the last one come out before the captured text is compared.
  executor_.run_until([] { return true; });
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.value, json(nullptr));
  EXPECT_EQ(b.value, json(nullptr));
  // The Korean text says that this is not supported on this platform. It is the same for both
  // calls and leaves out the path.
  const std::string line = "show_file_context_menu: 이 플랫폼에서는 지원되지 않습니다\n";
  EXPECT_EQ(err, line + line);

  // With the executor ended, the command may no longer report success.
  executor_.end();
  Answer refused = call("show_file_context_menu", {{"path", "/x"}});
  EXPECT_FALSE(refused.ok);
}

}  // namespace
}  // namespace quillora
