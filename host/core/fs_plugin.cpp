/*
 * Runs file commands that arrive as a name and JSON arguments. run_fs_command finds the name in a
 * table, checks the arguments and calls the entry, which passes its paths through scoped_path
 * before it touches the disk. A read or text write that asks for a ticket gets no answer there;
 * ticket_read_target and ticket_write_target pick it up after the same checks. Its bytes then move
 * through read_into_ticket or write_to_target, and the latter shares write_checked with the plain
 * writes.
 */
#include "core/fs_plugin.hpp"

#include <filesystem>

#include "core/args.hpp"
#include "core/base64.hpp"
#include "core/file_io.hpp"
#include "core/file_version.hpp"
#include "core/utf8.hpp"

namespace quillora {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A path argument the call may use: absolute, free of NUL, inside the scope.
// The scope judges where the path really leads (links and ".." resolved as
// far as the path exists), so a link cannot carry a call out of it.
Result<fs::path> scoped_path(const json& args, const char* key, const PathScope& admits) {
  const std::string text = args.at(key).get<std::string>();
  // System calls take C strings and stop at a NUL, so the path judged and the path used would
  // differ.
  if (text.find('\0') != std::string::npos) return fail("invalid path: contains NUL");
  fs::path path(text);
  if (!path.is_absolute()) return fail("path must be absolute: " + text);
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  // When resolving fails, the lexical form stands in for the real path.
  if (ec) real = path.lexically_normal();
  // Both forms must pass. If the scope admits only what lies under /docs, then /docs/../etc/x
  // fails by its lexical form, and a link /docs/a that leads to /etc/x fails by its real one.
  if (!admits(path.lexically_normal().string()) || !admits(real.string())) {
    return fail("forbidden path: " + text);
  }
  // The path goes back as the caller gave it, with links and ".." unresolved; the resolved form
  // serves only the scope check.
  return path;
}

using Outcome = Result<json>;

Outcome from_status(const Status& s) { return s.ok() ? Outcome(json(nullptr)) : Outcome(Failure{s.error()}); }

// A whole-file write. With the option `expectVersion`, a file that another
// program changed or replaced since the page last saw it is left alone and
// the call fails with `kFileChangedText`. The answer is the version of the
// file written.
Outcome write_checked(const fs::path& path, const std::optional<std::string>& expect_version, std::string_view bytes) {
  if (expect_version) {
    auto same = check_file_version(path, *expect_version);
    if (!same.ok()) return Failure{same.error()};
  }
  auto written = write_file_atomically(path, bytes);
  if (!written.ok()) return Failure{written.error()};
  // Read after the write, because renaming a new file into place gives the path another inode and
  // so another version.
  auto version = file_version(path);
  // The bytes are already written here, so a version that cannot be read gives null and not a
  // failure.
  if (!version.ok() || !version.value()) return json(nullptr);
  return json(*version.value());
}

// The write options of `cmd`, checked: the version the file must still have,
// and whether the bytes come by ticket.
Result<std::pair<std::optional<std::string>, bool>> write_options(std::string_view cmd, const json& args) {
  const json options = arg_or(args, "options", json::object());
  // The command's own argument list says only that `options` is an object; its fields are checked
  // here.
  if (auto bad = check_args(cmd, options, {{"expectVersion", ArgType::String, false}, {"url", ArgType::Boolean, false}})) {
    return Failure{*bad};
  }
  std::optional<std::string> expect;
  if (options.contains("expectVersion")) {
    expect = options.at("expectVersion").get<std::string>();
  }
  return std::make_pair(expect, arg_or(options, "url", false));
}

Outcome guarded_write(std::string_view cmd, const json& args, const fs::path& path, std::string_view bytes) {
  auto options = write_options(cmd, args);
  if (!options.ok()) return Failure{options.error()};
  // Only the version is used: run_fs_command has already turned away a text write that asks for a
  // ticket.
  return write_checked(path, options.value().first, bytes);
}

using Run = Outcome (*)(std::string_view, const json&, const PathScope&);

// `run` relies on arguments already checked against `args`. An initializer_list does not own its
// elements; they live as long as the table because it is an aggregate at namespace scope.
struct FsCommand {
  std::string_view name;
  std::initializer_list<ArgSpec> args;
  Run run;
};

// read_file must stay first, since ticket_read_target takes its argument list from index 0.
const FsCommand kCommands[] = {
    {"read_file", {{"path", ArgType::String}, {"options", ArgType::Object, false}},
     [](std::string_view, const json& a, const PathScope& s) -> Outcome {
       auto path = scoped_path(a, "path", s);
       if (!path.ok()) return Failure{path.error()};
       auto bytes = read_regular_file(path.value());
       if (!bytes.ok()) return Failure{bytes.error()};
       // A JSON string must be valid UTF-8, so arbitrary bytes travel as base64.
       return json(base64_encode(bytes.value()));
     }},
    {"read_text_file", {{"path", ArgType::String}},
     [](std::string_view, const json& a, const PathScope& s) -> Outcome {
       auto path = scoped_path(a, "path", s);
       if (!path.ok()) return Failure{path.error()};
       auto bytes = read_regular_file(path.value());
       if (!bytes.ok()) return Failure{bytes.error()};
       // The text can differ from the bytes on disk, so writing it back need not restore the same
       // file.
       return json(std::string(strip_utf8_bom(utf8_lossy(bytes.value()))));
     }},
    {"write_file", {{"path", ArgType::String}, {"data", ArgType::String}, {"options", ArgType::Object, false}},
     [](std::string_view cmd, const json& a, const PathScope& s) -> Outcome {
       auto path = scoped_path(a, "path", s);
       if (!path.ok()) return Failure{path.error()};
       auto bytes = base64_decode(a.at("data").get<std::string>());
       // Returned before any write, so malformed base64 leaves the file untouched.
       if (!bytes) return Failure{"invalid args `data` for command `write_file`: expected base64 text"};
       return guarded_write(cmd, a, path.value(), *bytes);
     }},
    {"write_text_file", {{"path", ArgType::String}, {"contents", ArgType::String}, {"options", ArgType::Object, false}},
     [](std::string_view cmd, const json& a, const PathScope& s) -> Outcome {
       auto path = scoped_path(a, "path", s);
       if (!path.ok()) return Failure{path.error()};
       return guarded_write(cmd, a, path.value(), a.at("contents").get<std::string>());
     }},
    {"exists", {{"path", ArgType::String}},
     [](std::string_view, const json& a, const PathScope& s) -> Outcome {
       auto path = scoped_path(a, "path", s);
       // A path outside the scope is a failure here, not the answer false.
       if (!path.ok()) return Failure{path.error()};
       return json(path_exists(path.value()));
     }},
    {"rename", {{"oldPath", ArgType::String}, {"newPath", ArgType::String}, {"options", ArgType::Object, false}},
     [](std::string_view cmd, const json& a, const PathScope& s) -> Outcome {
       const json options = arg_or(a, "options", json::object());
       if (auto bad = check_args(cmd, options, {{"noReplace", ArgType::Boolean, false}})) return Failure{*bad};
       auto from = scoped_path(a, "oldPath", s);
       if (!from.ok()) return Failure{from.error()};
       // Both ends are checked, so a rename can neither take a file from a forbidden path nor put
       // one there.
       auto to = scoped_path(a, "newPath", s);
       if (!to.ok()) return Failure{to.error()};
       return from_status(rename_path(from.value(), to.value(), arg_or(options, "noReplace", false)));
     }},
    {"mkdir", {{"path", ArgType::String}, {"options", ArgType::Object, false}},
     [](std::string_view cmd, const json& a, const PathScope& s) -> Outcome {
       const json options = arg_or(a, "options", json::object());
       if (auto bad = check_args(cmd, options, {{"recursive", ArgType::Boolean, false}})) return Failure{*bad};
       auto path = scoped_path(a, "path", s);
       if (!path.ok()) return Failure{path.error()};
       return from_status(make_folder(path.value(), arg_or(options, "recursive", false)));
     }},
};

// The options of read_file, checked; whether it asks for a ticket.
Result<bool> read_by_ticket(const json& args) {
  const json options = arg_or(args, "options", json::object());
  if (auto bad = check_args("read_file", options, {{"url", ArgType::Boolean, false}})) return Failure{*bad};
  return arg_or(options, "url", false);
}

}  // namespace

std::optional<Result<json>> run_fs_command(std::string_view command, const json& args, const PathScope& admits) {
  for (const auto& c : kCommands) {
    if (c.name != command) continue;
    // Must come before the entry runs: entries read arguments with at() and get(), which throw on
    // a missing key or a wrong type.
    if (auto bad = check_args(command, args, c.args)) return Outcome(Failure{*bad});
    if (command == "read_file") {
      auto by_ticket = read_by_ticket(args);
      // Malformed options are reported here, while ticket_read_target answers nothing for them, so
      // just one of the two functions answers such a call.
      if (!by_ticket.ok()) return Outcome(Failure{by_ticket.error()});
      if (by_ticket.value()) return std::nullopt;
    }
    if (command == "write_text_file") {
      auto options = write_options(command, args);
      // Bad options do not end the call here; the entry checks them again in guarded_write and
      // returns the failure.
      if (options.ok() && options.value().second) return std::nullopt;
    }
    return c.run(command, args, admits);
  }
  return std::nullopt;
}

std::optional<Result<fs::path>> ticket_read_target(std::string_view command, const json& args,
                                                   const PathScope& admits) {
  if (command != "read_file") return std::nullopt;
  const FsCommand& read = kCommands[0];
  if (check_args(command, args, read.args)) return std::nullopt;
  auto by_ticket = read_by_ticket(args);
  if (!by_ticket.ok() || !by_ticket.value()) return std::nullopt;
  // The call is now known to be a read by ticket, so a refused path is returned as a failure and
  // not as nothing.
  return scoped_path(args, "path", admits);
}

Result<json> read_into_ticket(const fs::path& path, FileTickets& tickets, const std::string& owner,
                              std::string_view origin) {
  auto bytes = read_regular_file(path);
  if (!bytes.ok()) return Failure{bytes.error()};
  // Taken before the bytes are moved into the ticket, after which the string may be empty.
  const std::size_t size = bytes.value().size();
  const std::string name = tickets.issue(owner, std::move(bytes).value());
  // The prefix begins with a slash, so `origin` comes without one at its end.
  return json{{"url", std::string(origin) + std::string(kTicketPathPrefix) + name}, {"size", size}};
}

std::optional<Result<WriteTarget>> ticket_write_target(std::string_view command, const json& args,
                                                       const PathScope& admits) {
  if (command != "write_text_file") return std::nullopt;
  // This list must match the write_text_file entry in the table. If they differ, a call could be
  // answered by both functions or by neither.
  if (check_args(command, args, {{"path", ArgType::String}, {"contents", ArgType::String}, {"options", ArgType::Object, false}})) {
    return std::nullopt;
  }
  auto options = write_options(command, args);
  if (!options.ok() || !options.value().second) return std::nullopt;
  auto path = scoped_path(args, "path", admits);
  if (!path.ok()) return Result<WriteTarget>(Failure{path.error()});
  // The expected version is only carried along; it is compared when the bytes arrive, so a change
  // made in the meantime is noticed.
  return Result<WriteTarget>(WriteTarget{path.value(), options.value().first});
}

Result<json> write_to_target(const WriteTarget& target, std::string_view bytes) {
  // Expects a target from ticket_write_target: the version is checked here, the path scope is not.
  return write_checked(target.path, target.expect_version, bytes);
}

}  // namespace quillora
