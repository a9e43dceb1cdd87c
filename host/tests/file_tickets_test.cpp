/*
 * Exercises the tickets that let a page fetch or send file bytes through a one-time address
 * instead of a command's JSON. The first tests drive the ticket store with chosen names and times.
 * The fixtures then follow whole transfers: arguments become a checked target, the target is read
 * into or held by a ticket, and taking the ticket yields the bytes or the place to write. Results
 * are compared with run_fs_command, which must fail with the same texts and leave ticket requests
 * to the host.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/file_tickets.hpp"
#include "core/file_version.hpp"
#include "core/fs_plugin.hpp"
#include "test_env.hpp"

namespace quillora {
namespace {

using nlohmann::json;
using testing::TempDir;
using testing::write_file;
using namespace std::chrono_literals;

// Has the form of a real ticket name, 32 lower-case hex digits. A generator returning this
// constant lets a test know the name before it is issued.
const std::string kName(32, 'a');

// A name is exactly 32 lower-case hex digits after the prefix, with nothing following. The rows
// miss this by one digit either way, by letter case, by a trailing slash or by the prefix, and
// each must give no name at all, not a shortened one.
TEST(FileTicketsTest, OnlyATicketPathNamesATicket) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/.read/0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef"},
      {"/.read/0123456789ABCDEF0123456789ABCDEF", std::nullopt},
      {"/.read/0123456789abcdef0123456789abcde", std::nullopt},
      {"/.read/0123456789abcdef0123456789abcdef0", std::nullopt},
      {"/.read/0123456789abcdef0123456789abcdef/", std::nullopt},
      {"/.read/../index.html", std::nullopt},
      {"/read/0123456789abcdef0123456789abcdef", std::nullopt},
      {"/index.html", std::nullopt},
      {"/.read/", std::nullopt},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(ticket_from_url_path(path), name) << path;
}

TEST(FileTicketsTest, NamesAreRandomTicketNames) {
  std::set<std::string> seen;
  // Each name has to survive the path parser, or the host could not find the ticket again from its
  // own address. Among 64 random names of 32 hex digits a repeat is practically impossible, so a
  // smaller set means the generator repeats itself.
  for (int i = 0; i < 64; ++i) {
    const std::string name = random_ticket_name();
    EXPECT_EQ(ticket_from_url_path(std::string(kTicketPathPrefix) + name), name);
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), 64u);
}

// What a fetch of a ticket gets after the steps before it.
TEST(FileTicketsTest, ATicketIsTheOwnersOnceAndForAWhile) {
  // Times are passed in explicitly, so expiry is tested without sleeping.
  const auto t0 = FileTickets::Clock::time_point{} + 1000s;
  struct Case {
    const char* name;
    std::function<void(FileTickets&)> before;
    const char* taker;
    FileTickets::Clock::time_point when;
    std::optional<std::string> gets;
  };
  // The lifetime is a half-open span: 1 ms before its end the bytes are still given, at exactly
  // kLifetime they are not. A take by the wrong window also uses the ticket up, so the owner gets
  // nothing afterwards. forget drops the tickets of the named window and leaves those of others
  // alone.
  const Case cases[] = {
      {"the owner, at once", [](FileTickets&) {}, "main", t0, "bytes"},
      {"the owner, just in time", [](FileTickets&) {}, "main", t0 + FileTickets::kLifetime - 1ms, "bytes"},
      {"the owner, too late", [](FileTickets&) {}, "main", t0 + FileTickets::kLifetime, std::nullopt},
      {"another window", [](FileTickets&) {}, "win-0", t0, std::nullopt},
      {"the owner, a second time", [&](FileTickets& t) { t.take(kName, "main", t0); }, "main", t0, std::nullopt},
      {"the owner, after another window tried",
       [&](FileTickets& t) { t.take(kName, "win-0", t0); }, "main", t0, std::nullopt},
      {"the owner, after its page was replaced", [](FileTickets& t) { t.forget("main"); }, "main", t0, std::nullopt},
      {"the owner, after another page was replaced", [](FileTickets& t) { t.forget("win-0"); }, "main", t0, "bytes"},
  };
  for (const auto& c : cases) {
    // A fresh store for each row, because the fixed generator hands out the same name every time.
    FileTickets tickets([] { return kName; });
    ASSERT_EQ(tickets.issue("main", "bytes", t0), kName);
    c.before(tickets);
    EXPECT_EQ(tickets.take(kName, c.taker, c.when), c.gets) << c.name;
    // Asks as the owner and at t0 again, so neither a wrong window nor expiry can explain the
    // empty answer. It shows that the take before it removed the ticket even when it was refused.
    EXPECT_EQ(tickets.take(kName, "main", t0), std::nullopt) << c.name << ": nothing is left";
    EXPECT_EQ(tickets.size(), 0u) << c.name;
  }
}

TEST(FileTicketsTest, KeepsABoundedNumberEndingTheOldestFirst) {
  int n = 0;
  // Names count up from "0", so a name tells the order of issue. With kMaxKept + 2 tickets issued,
  // "0" and "1" must have been pushed out, "2" is the oldest survivor and kMaxKept + 1 is the
  // newest.
  FileTickets tickets([&n] { return std::to_string(n++); });
  for (std::size_t i = 0; i < FileTickets::kMaxKept + 2; ++i) tickets.issue("main", "file " + std::to_string(i));
  EXPECT_EQ(tickets.size(), FileTickets::kMaxKept);
  EXPECT_EQ(tickets.take("0", "main"), std::nullopt);
  EXPECT_EQ(tickets.take("1", "main"), std::nullopt);
  EXPECT_EQ(tickets.take("2", "main"), "file 2");
  EXPECT_EQ(tickets.take(std::to_string(FileTickets::kMaxKept + 1), "main"), "file " + std::to_string(FileTickets::kMaxKept + 1));
}

// Plays both host and page for a read by ticket. read() turns each way a read can end into a flag
// and a text, so that the tests can list their cases in a table.
class TicketReadTest : public ::testing::Test {
 protected:
  std::string at(const char* name) const { return (dir_.path() / name).string(); }
  // The ticket read of `args`, answered as the page would see it: the bytes
  // behind the answered address, or the failure text.
  std::pair<bool, std::string> read(const json& args) {
    // Three outcomes are possible: no value when the arguments do not ask for a ticket, an error
    // when they do but the path is refused, or a target that may be read.
    auto target = ticket_read_target("read_file", args, admits_);
    if (!target) return {false, "not a ticket read"};
    if (!target->ok()) return {false, target->error()};
    auto answer = read_into_ticket(target->value(), tickets_, "main", "quillora://localhost");
    if (!answer.ok()) return {false, answer.error()};
    const std::string url = answer.value().at("url");
    const std::string prefix = "quillora://localhost";
    EXPECT_EQ(url.substr(0, prefix.size()), prefix);
    auto name = ticket_from_url_path(url.substr(prefix.size()));
    if (!name) return {false, "bad address " + url};
    // Taking the ticket empties the store again. That is why the test can demand a size of zero at
    // its end: a ticket left there would come from a read that failed after issuing one.
    auto bytes = tickets_.take(*name, "main");
    if (!bytes) return {false, "no bytes"};
    EXPECT_EQ(answer.value().at("size"), bytes->size());
    return {true, *bytes};
  }

  TempDir dir_;
  FileTickets tickets_;
  // The path is looked up in dir_ at each call. The scope works on plain text prefixes, so
  // following links before asking is up to the code under test.
  std::function<bool(std::string_view)> admits_ = [this](std::string_view p) {
    return p.substr(0, dir_.path().string().size()) == dir_.path().string();
  };
};

// The bytes arrive untouched: BOM, CRLF and the invalid byte FF are all kept, unlike in a text
// read. outside.md lies in the admitted folder but links out of it, so its refusal shows that the
// link's destination is judged, while the message still names the path that was asked for.
TEST_F(TicketReadTest, AnswersWhatThePlainReadAnswers) {
  write_file(at("doc.md"), "\xEF\xBB\xBF# Title\r\ncaf\xC3\xA9 \xFF\n");
  write_file(at("empty.md"), "");
  std::string large;
  // Grows past 3 MiB (3 << 20 bytes), with numbered lines so that a lost or swapped block would
  // change the text.
  for (int i = 0; large.size() < (3u << 20); ++i) large += "line " + std::to_string(i) + " \xE2\x82\xAC\n";
  write_file(at("large.md"), large);
  std::filesystem::create_directory(at("folder"));
  std::filesystem::create_symlink(at("doc.md"), at("link.md"));
  std::filesystem::create_symlink("/etc/hostname", at("outside.md"));
  struct Case {
    json args;
    bool ok;
    std::string bytes_or_error;
  };
  const Case cases[] = {
      {{{"path", at("doc.md")}, {"options", {{"url", true}}}}, true, "\xEF\xBB\xBF# Title\r\ncaf\xC3\xA9 \xFF\n"},
      {{{"path", at("empty.md")}, {"options", {{"url", true}}}}, true, ""},
      {{{"path", at("large.md")}, {"options", {{"url", true}}}}, true, large},
      {{{"path", at("link.md")}, {"options", {{"url", true}}}}, true, "\xEF\xBB\xBF# Title\r\ncaf\xC3\xA9 \xFF\n"},
      {{{"path", at("none.md")}, {"options", {{"url", true}}}}, false, "No such file or directory (os error 2)"},
      {{{"path", at("folder")}, {"options", {{"url", true}}}}, false, "Is a directory (os error 21)"},
      {{{"path", "/etc/hostname"}, {"options", {{"url", true}}}}, false, "forbidden path: /etc/hostname"},
      {{{"path", at("outside.md")}, {"options", {{"url", true}}}}, false, "forbidden path: " + at("outside.md")},
      {{{"path", "doc.md"}, {"options", {{"url", true}}}}, false, "path must be absolute: doc.md"},
      {{{"path", at("doc.md")}}, false, "not a ticket read"},
      {{{"path", at("doc.md")}, {"options", {{"url", false}}}}, false, "not a ticket read"},
      {{{"path", at("doc.md")}, {"options", {{"url", "yes"}}}}, false, "not a ticket read"},
  };
  for (const auto& c : cases) {
    auto [ok, got] = read(c.args);
    EXPECT_EQ(ok, c.ok) << c.args.dump() << ": " << got.substr(0, 200);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, here
    // up to 3 MiB each. The message shows the first 200 bytes instead.
    EXPECT_TRUE(got == c.bytes_or_error) << c.args.dump() << ": " << got.substr(0, 200);
    if (!ok && c.bytes_or_error != "not a ticket read") {
      // Repeats the failed read without options, so the plain command serves it. Both ways must
      // give the page the same error text.
      auto plain = run_fs_command("read_file", {{"path", c.args.at("path")}}, admits_);
      ASSERT_TRUE(plain);
      EXPECT_EQ(plain->error(), c.bytes_or_error) << "the plain read fails the same way";
    }
  }
  EXPECT_EQ(tickets_.size(), 0u);
}

TEST_F(TicketReadTest, ThePlainCommandLeavesTicketReadsAloneAndChecksTheOption) {
  write_file(at("doc.md"), "x");
  // No value means "not served here", which differs from a served command that fails. A caller can
  // therefore route the request to the ticket code.
  EXPECT_FALSE(run_fs_command("read_file", {{"path", at("doc.md")}, {"options", {{"url", true}}}}, admits_))
      << "a ticket read needs the host's tickets";
  auto plain = run_fs_command("read_file", {{"path", at("doc.md")}, {"options", {{"url", false}}}}, admits_);
  ASSERT_TRUE(plain && plain->ok());
  // Base64 of "x": 0x78 splits into 011110 (e) and 000000 (A), then two padding signs.
  EXPECT_EQ(plain->value(), "eA==");
  // An option of the wrong type is not a ticket request, so the plain command receives it and must
  // report it instead of quietly reading the file.
  auto bad = run_fs_command("read_file", {{"path", at("doc.md")}, {"options", {{"url", "yes"}}}}, admits_);
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->ok());
  EXPECT_NE(bad->error().find("url"), std::string::npos) << bad->error();
}

}  // namespace
}  // namespace quillora

namespace quillora {
namespace {

// Takes over the folder, scope and path helper of the read fixture. TEST_F runs only the tests
// named for this class, so the read tests are not repeated.
class TicketWriteTest : public TicketReadTest {
 protected:
  // The write by ticket of `args` with `bytes` sent to it: the answer, or the failure text.
  std::pair<bool, json> write(const json& args, std::string_view bytes) {
    auto target = ticket_write_target("write_text_file", args, admits_);
    if (!target) return {false, "not a ticket write"};
    if (!target->ok()) return {false, target->error()};
    // A store for this one call. The target goes in under a name and comes out again before the
    // bytes are written, the order in which a page first gets an address and then sends to it.
    WriteTickets tickets;
    const std::string name = tickets.issue("main", target->value());
    auto held = tickets.take(name, "main");
    if (!held) return {false, "no target"};
    auto written = write_to_target(*held, bytes);
    if (!written.ok()) return {false, written.error()};
    return {true, written.value()};
  }
};

// The arguments carry empty contents while the bytes travel separately, so finding the BOM, "mine"
// and CRLF on disk proves that the sent bytes were written, and written unchanged.
TEST_F(TicketWriteTest, WritesAsThePlainWriteDoes) {
  write_file(at("doc.md"), "on disk");
  std::filesystem::create_directory(at("folder"));
  const std::string version = *file_version(at("doc.md")).value();
  const json by_ticket = {{"url", true}};
  struct Case {
    const char* name;
    json args;
    bool ok;
    std::string error;  // when not ok
    std::string on_disk;
  };
  const Case cases[] = {
      {"a new file", {{"path", at("new.md")}, {"contents", ""}, {"options", by_ticket}}, true, "", "\xEF\xBB\xBFmine\r\n"},
      {"the version read", {{"path", at("doc.md")}, {"contents", ""}, {"options", {{"url", true}, {"expectVersion", version}}}}, true, "", "\xEF\xBB\xBFmine\r\n"},
      {"another version", {{"path", at("doc.md")}, {"contents", ""}, {"options", {{"url", true}, {"expectVersion", "1:2:3:4.5"}}}}, false, "FILE_CHANGED_ON_DISK", "on disk"},
      {"over a folder", {{"path", at("folder")}, {"contents", ""}, {"options", by_ticket}}, false, "Is a directory (os error 21)", ""},
      {"out of scope", {{"path", "/etc/quillora-test.md"}, {"contents", ""}, {"options", by_ticket}}, false, "forbidden path: /etc/quillora-test.md", ""},
      {"relative", {{"path", "doc.md"}, {"contents", ""}, {"options", by_ticket}}, false, "path must be absolute: doc.md", ""},
      {"without the option", {{"path", at("doc.md")}, {"contents", ""}}, false, "not a ticket write", "on disk"},
      {"the option off", {{"path", at("doc.md")}, {"contents", ""}, {"options", {{"url", false}}}}, false, "not a ticket write", "on disk"},
  };
  for (const auto& c : cases) {
    // Restores both files so that no row sees what an earlier one wrote. The rewrite may give
    // doc.md another version, so the row that expects a match gets a fresh one below.
    write_file(at("doc.md"), "on disk");
    std::filesystem::remove(at("new.md"));
    // The file as read, whatever the rewrite above did to its version.
    json args = c.args;
    // The name is turned into a std::string because comparing two const char* values would compare
    // addresses. "another version" also has the option and must keep its wrong value.
    if (args.contains("options") && args["options"].contains("expectVersion") && std::string(c.name) == "the version read") {
      args["options"]["expectVersion"] = *file_version(at("doc.md")).value();
    }
    auto [ok, answer] = write(args, "\xEF\xBB\xBFmine\r\n");
    EXPECT_EQ(ok, c.ok) << c.name << ": " << answer.dump();
    if (ok) {
      const std::string path = args.at("path");
      EXPECT_EQ(answer, json(*file_version(path).value())) << c.name << ": the answer is the version written";
      EXPECT_EQ(testing::read_file(path), c.on_disk) << c.name;
    } else {
      EXPECT_EQ(answer, c.error) << c.name;
      // For a refused row on_disk describes doc.md, whatever path the row names. An empty text
      // means there is nothing to compare.
      if (!c.on_disk.empty()) EXPECT_EQ(testing::read_file(at("doc.md")), c.on_disk) << c.name << ": nothing written";
    }
  }
  EXPECT_FALSE(run_fs_command("write_text_file", {{"path", at("doc.md")}, {"contents", "x"}, {"options", by_ticket}}, admits_))
      << "a write by ticket needs the host's tickets";
  // The number 1 does not count as true: the plain command takes the request and refuses it.
  auto bad = run_fs_command("write_text_file", {{"path", at("doc.md")}, {"contents", "x"}, {"options", {{"url", 1}}}}, admits_);
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->ok());
}

}  // namespace
}  // namespace quillora
