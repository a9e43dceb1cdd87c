// "plugin:updater|…": signed self-updates.
//
//   check    {}                    → null, or {rid, version, currentVersion, notes, date}
//   download {rid, channel}        → null; "Started" {contentLength} and "Progress"
//                                    {chunkLength} arrive first as the event `channel`,
//                                    to the calling window only
//   install  {rid}                 → null; the next start runs the new program
//
// The network and the disk are worked on worker threads; the display-free
// parts are in core/update_*.

#include <unistd.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>

#include "config/identity.hpp"
#include "core/events.hpp"
#include "core/posix_io.hpp"
#include "core/update_fetch.hpp"
#include "core/update_install.hpp"
#include "core/update_manifest.hpp"
#include "gtk/plugins/plugins.hpp"
#include "gtk/shell.hpp"
#include "gtk/test_hooks.hpp"

namespace quillora {
namespace {

namespace fs = std::filesystem;

/// Progress is reported in steps of this many bytes (and the rest at the end).
constexpr std::uint64_t kProgressStep = 256 * 1024;

// One update offered by a successful check. The three fields together give its state: no staged
// path means it still has to be downloaded, a path with busy unset means it is ready to install,
// and busy set means a download or install owns it. All are read and changed under the updater's
// mutex.
struct Held {
  UpdateOffer offer;
  fs::path staged;  // the downloaded, verified package; empty before
  // Set for the whole of a download or install, including the work on the worker thread, so two
  // operations cannot use one handle at once.
  bool busy = false;
};

// Shared by the interface thread and the workers. The mutex covers the map and the counter; the
// stop flag is atomic so that a running download can read it for each chunk without the lock.
struct Updater {
  std::mutex mutex;
  std::map<std::int64_t, Held> held;
  std::int64_t next_rid = 1;
  std::atomic<bool> stopping{false};
};

// Built on first use; the language makes that initialisation safe when two threads arrive
// together.
Updater& updater() {
  static Updater u;
  return u;
}

struct Settings {
  std::string endpoint;
  std::string pubkey;
  std::optional<std::string> ca_file;
};

// Gives the worker its own copy of the settings, read before the background task starts. Only the
// first configured endpoint is used, and a test hook that has a value overrides the configuration.
Settings settings_of(const Shell& shell) {
  const auto& cfg = shell.context().config.plugins["updater"];
  Settings s;
  if (cfg.contains("endpoints") && cfg["endpoints"].is_array() && !cfg["endpoints"].empty()) {
    s.endpoint = cfg["endpoints"][0].get<std::string>();
  }
  s.pubkey = cfg.value("pubkey", std::string());
  if (auto v = test_hooks::value(test_hooks::kUpdateEndpoint)) s.endpoint = *v;
  if (auto v = test_hooks::value(test_hooks::kUpdaterPubkey)) s.pubkey = *v;
  s.ca_file = test_hooks::value(test_hooks::kUpdateCa);
  return s;
}

// The file this program runs from; after an install in this run, the
// path names the new program.
fs::path executable() {
  std::array<char, 4096> buffer{};
  // readlink adds no terminator and returns the length, so the string is built from that count; a
  // failure gives an empty path.
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string path(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
  // Linux appends this suffix once the running file has been unlinked or replaced: "/opt/q/app
  // (deleted)" loses its last 10 characters and becomes "/opt/q/app".
  constexpr std::string_view deleted = " (deleted)";
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

void remove_staged(const fs::path& path) {
  if (path.empty()) return;
  // The error code overload keeps a failed removal, or a file already gone, from throwing.
  std::error_code ignored;
  fs::remove(path, ignored);
}

nlohmann::json offer_json(std::int64_t rid, const UpdateOffer& offer) {
  auto optional = [](const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
  return {{"rid", rid},
          {"version", offer.version},
          {"currentVersion", std::string(identity::kVersion)},
          {"notes", optional(offer.notes)},
          {"date", optional(offer.pub_date)}};
}

void check(PluginCall& call) {
  Settings s = settings_of(call.shell);
  call.shell.executor().run_background([reply = call.reply, s] {
    FetchLimits limits = manifest_limits();
    limits.ca_file = s.ca_file;
    auto text = fetch_text(s.endpoint, limits);
    if (!text.ok()) return reply->reject("the update check failed: " + text.error());
    auto manifest = parse_update_manifest(text.value());
    if (!manifest.ok()) return reply->reject(manifest.error());
    auto offer = select_update(manifest.value(), identity::kVersion);
    if (!offer.ok()) return reply->reject(offer.error());
    // Having no newer version is a normal answer: the page gets null and no handle is created.
    if (!offer.value()) return reply->resolve(nullptr);
    auto& u = updater();
    std::lock_guard lock(u.mutex);
    // Each offer gets a fresh id, so two checks that find the same version give two independent
    // handles, for example 1 and 2.
    const std::int64_t rid = u.next_rid++;
    u.held[rid] = Held{*offer.value(), {}, false};
    reply->resolve(offer_json(rid, *offer.value()));
  });
}

// Takes the handle `rid` for one operation; nothing (and the call answered) when it is unknown or busy.
std::optional<UpdateOffer> claim(PluginCall& call, std::int64_t rid) {
  auto& u = updater();
  std::lock_guard lock(u.mutex);
  auto it = u.held.find(rid);
  if (it == u.held.end()) {
    call.reply->reject("no update with the id " + std::to_string(rid));
    return std::nullopt;
  }
  if (it->second.busy) {
    call.reply->reject("the update is being downloaded or installed already");
    return std::nullopt;
  }
  it->second.busy = true;
  // Returns a copy, so the worker can use the offer without holding the lock. From here every path
  // must end in release, or the handle stays busy.
  return it->second.offer;
}

// Ends an operation on `rid`; `staged` replaces the handle's staged package.
void release(std::int64_t rid, std::optional<fs::path> staged) {
  auto& u = updater();
  std::lock_guard lock(u.mutex);
  auto it = u.held.find(rid);
  if (it == u.held.end()) return;
  it->second.busy = false;
  // Without a path the staged package is left as it is: a failed second download keeps the package
  // from the first. With a new path, the old file is deleted unless both name the same file.
  if (staged) {
    if (it->second.staged != *staged) remove_staged(it->second.staged);
    it->second.staged = *staged;
  }
}

std::optional<std::int64_t> rid_of(PluginCall& call) {
  if (!args_ok(call, {{"rid", ArgType::Number}})) return std::nullopt;
  // The Number check also admits fractions, so 1.5 and even 2.0 are turned away here.
  if (!call.args.at("rid").is_number_integer()) {
    call.reply->reject("invalid args `rid` for command `" + call.command + "`: expected an integer");
    return std::nullopt;
  }
  return call.args.at("rid").get<std::int64_t>();
}

void download(PluginCall& call) {
  auto rid = rid_of(call);
  if (!rid || !args_ok(call, {{"channel", ArgType::String}})) return;
  const std::string channel = call.args.at("channel").get<std::string>();
  if (!valid_event_name(channel)) return call.reply->reject("invalid event name: " + channel);
  // Claimed only after all arguments have passed, so the early returns above have nothing to
  // release.
  auto offer = claim(call, *rid);
  if (!offer) return;
  // The staging file comes first: a folder that cannot be written fails
  // before anything is fetched.
  auto staging = create_staging_file(executable());
  if (!staging.ok()) {
    release(*rid, std::nullopt);
    return call.reply->reject(staging.error());
  }
  Settings s = settings_of(call.shell);
  Shell* shell = &call.shell;
  // The staging file sits behind a shared pointer so that the closure can be copied. The shell is
  // a bare pointer and must outlive both this task and those it posts.
  call.shell.executor().run_background([shell, label = call.label, channel, reply = call.reply, rid = *rid,
                                        offer = *offer, s, staging = std::make_shared<StagingFile>(
                                                               std::move(staging).value())] {
    auto emit = [shell, label, channel](const char* event, nlohmann::json data) {
      shell->executor().post_main([shell, label, channel, event, data] {
        shell->emit_to(label, channel, {{"event", event}, {"data", data}});
      });
    };
    ProgressCoalescer progress(kProgressStep);
    // The file offset of the next chunk: after chunks of 1000 and 500 bytes the third is written
    // at 1500. It moves only after a successful write.
    off_t written = 0;
    DownloadSink sink{
        [&](std::optional<std::uint64_t> length) {
          emit("Started", {{"contentLength", length ? nlohmann::json(*length) : nlohmann::json(nullptr)}});
        },
        [&](std::string_view bytes) -> Status {
          // A failure returned here is how the stop flag reaches a running transfer; it then takes
          // the same cleanup path as a network error.
          if (updater().stopping) return fail("the program is closing");
          if (int err = write_fully(staging->fd.get(), bytes, written)) return os_failure(err);
          written += static_cast<off_t>(bytes.size());
          if (auto n = progress.add(bytes.size())) emit("Progress", {{"chunkLength", *n}});
          return success();
        }};
    FetchLimits limits = package_limits();
    limits.ca_file = s.ca_file;
    Status outcome = fetch_to(offer.package.url, limits, sink);
    if (auto rest = progress.flush()) emit("Progress", {{"chunkLength", *rest}});
    if (outcome.ok()) {
      auto key = parse_minisign_key(s.pubkey);
      // Checks the bytes through the descriptor they were written to, before the path is stored in
      // the handle, so install finds only packages that passed.
      outcome = key.ok() ? verify_package(staging->fd.get(), {key.value(), offer.package.signature, offer.version})
                         : Status(fail("the built-in public key is unusable: " + key.error()));
      if (!outcome.ok()) outcome = fail("the update's signature check failed: " + outcome.error());
    }
    if (outcome.ok()) {
      if (int err = sync_file(staging->fd.get())) outcome = os_failure(err);
    }
    staging->fd.reset();
    if (!outcome.ok()) {
      remove_staged(staging->path);
      release(rid, std::nullopt);
      // Posted like the progress events rather than sent from the worker, so the answer queues
      // behind them.
      shell->executor().post_main([reply, error = outcome.error()] { reply->reject("the download failed: " + error); });
      return;
    }
    // The handle is released before the answer is posted, so a page that installs as soon as it
    // hears null does not find it busy.
    release(rid, staging->path);
    shell->executor().post_main([reply] { reply->resolve(nullptr); });
  });
}

// Does the work of claim itself, because the staged path must be tested and taken under the same
// lock as the busy flag.
void install(PluginCall& call) {
  auto rid = rid_of(call);
  if (!rid) return;
  fs::path staged;
  UpdateOffer offer;
  {
    auto& u = updater();
    std::lock_guard lock(u.mutex);
    auto it = u.held.find(*rid);
    if (it == u.held.end()) return call.reply->reject("no update with the id " + std::to_string(*rid));
    if (it->second.busy) return call.reply->reject("the update is being downloaded or installed already");
    if (it->second.staged.empty()) return call.reply->reject("the update has not been downloaded");
    // Emptying the path hands the file to this install: stop_updates will not delete it meanwhile,
    // and another install needs a new download first.
    staged = std::exchange(it->second.staged, {});
    it->second.busy = true;
    offer = it->second.offer;
  }
  Settings s = settings_of(call.shell);
  call.shell.executor().run_background([reply = call.reply, rid = *rid, staged, offer, s] {
    auto key = parse_minisign_key(s.pubkey);
    Status outcome = key.ok() ? install_package(staged, executable(),
                                                {key.value(), offer.package.signature, offer.version})
                              : Status(fail("the built-in public key is unusable: " + key.error()));
    // With an unusable key install_package never runs, and the handle no longer knows the file, so
    // it is deleted here.
    if (!key.ok()) remove_staged(staged);
    release(rid, std::nullopt);
    if (outcome.ok()) return reply->resolve(nullptr);
    reply->reject("the installation failed: " + outcome.error());
  });
}

}  // namespace

// True means the call is answered now or later by a worker; false lets the router reject the
// command.
bool serve_updater(PluginCall& call) {
  if (call.command == "check") {
    check(call);
  } else if (call.command == "download") {
    download(call);
  } else if (call.command == "install") {
    install(call);
  } else {
    return false;
  }
  return true;
}

void stop_updates() {
  auto& u = updater();
  // Set before waiting for the lock, so downloads begin to stop at once. Their unfinished files
  // are not in the map; each worker removes its own.
  u.stopping = true;
  std::lock_guard lock(u.mutex);
  for (auto& [rid, held] : u.held) remove_staged(std::exchange(held.staged, {}));
}

}  // namespace quillora
