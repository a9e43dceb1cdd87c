#include "core/dispatcher.hpp"

#include <cstdio>
#include <optional>

#include "core/args.hpp"
#include "core/conversion.hpp"
#include "core/file_version.hpp"
#include "core/file_identity.hpp"
#include "core/prefs.hpp"
#include "core/storage_space.hpp"

namespace quillora {
namespace {

using nlohmann::json;

void answer(Reply& reply, const Status& status) {
  if (status.ok()) {
    reply.resolve(nullptr);
  } else {
    reply.reject(status.error());
  }
}

void answer(Reply& reply, const Result<std::string>& result) {
  if (result.ok()) {
    reply.resolve(result.value());
  } else {
    reply.reject(result.error());
  }
}

// An export without warnings answers null, as it always has; one with
// warnings hands them to the page, which names the images left out.
void answer(Reply& reply, const Result<ExportReport>& result) {
  if (!result.ok()) return reply.reject(result.error());
  const std::string& warnings = result.value().warnings;
  reply.resolve(warnings.empty() ? json(nullptr) : json{{"warnings", warnings}});
}

void show_file_context_menu_task(const std::string& /*window*/, const std::string& /*path*/) {
  std::fputs("show_file_context_menu: 이 플랫폼에서는 지원되지 않습니다\n", stderr);
  std::fflush(stderr);
}

using Handler = void (*)(const Request&, HostState&);

struct Command {
  const char* name;
  std::initializer_list<ArgSpec> args;
  Handler run;
};

std::string str(const Request& r, const char* key) { return r.args.at(key).get<std::string>(); }

const Command kCommands[] = {
    {"take_opened_file", {},
     [](const Request& r, HostState& h) {
       auto path = take_opened_file(h.pending);
       r.reply->resolve(path ? json(*path) : json(nullptr));
     }},
    // Which file a path leads to, for the page's "is this file open already?"
    // decisions: null for a file that does not exist (yet).
    {"file_identity", {{"path", ArgType::String}},
     [](const Request& r, HostState&) {
       auto identity = file_identity(str(r, "path"));
       r.reply->resolve(identity ? json(*identity) : json(nullptr));
     }},
    // Whether a path handed over by a later launch names a folder, so that
    // the page says so instead of opening a window for it.
    {"is_folder", {{"path", ArgType::String}},
     [](const Request& r, HostState&) { r.reply->resolve(leads_to_folder(str(r, "path"))); }},
    {"list_system_fonts", {}, [](const Request& r, HostState&) { r.reply->resolve(json::array()); }},
    {"get_window_material", {}, [](const Request& r, HostState&) { r.reply->resolve(window_material()); }},
    {"set_window_material", {{"material", ArgType::String}},
     [](const Request& r, HostState&) { answer(*r.reply, set_window_material(str(r, "material"))); }},
    {"get_remember_window_geometry", {},
     [](const Request& r, HostState&) { r.reply->resolve(window_geometry_enabled()); }},
    {"set_remember_window_geometry", {{"enabled", ArgType::Boolean}},
     [](const Request& r, HostState&) {
       answer(*r.reply, set_remember_window_geometry(r.args.at("enabled").get<bool>()));
     }},
    // Conversions run on a worker so that a slow Pandoc or a large PDF never
    // freezes the windows; each call is still answered exactly once.
    {"import_pdf", {{"input", ArgType::String}},
     [](const Request& r, HostState& h) {
       h.executor.run_background([reply = r.reply, input = str(r, "input")] { answer(*reply, import_pdf(input)); });
     }},
    {"export_pdf", {{"content", ArgType::String}, {"output", ArgType::String}},
     [](const Request& r, HostState& h) {
       h.executor.run_background([reply = r.reply] { reply->reject("PDF_UNSUPPORTED"); });
     }},
    {"export_pandoc", {{"content", ArgType::String}, {"to", ArgType::String}, {"output", ArgType::String}},
     [](const Request& r, HostState& h) {
       h.executor.run_background([reply = r.reply, content = str(r, "content"), to = str(r, "to"),
                                  output = str(r, "output")] { answer(*reply, export_pandoc(content, to, output)); });
     }},
    {"import_pandoc", {{"input", ArgType::String}},
     [](const Request& r, HostState& h) {
       h.executor.run_background(
           [reply = r.reply, input = str(r, "input")] { answer(*reply, import_pandoc(input)); });
     }},
    // The page's answers to a close request: close its own window now, keep
    // it open while it asks the user, or keep it because the user said so.
    {"close_window", {},
     [](const Request& r, HostState& h) {
       if (!h.windows) return r.reply->reject("there are no windows here");
       answer(*r.reply, h.windows->close_window(r.window_label));
     }},
    {"keep_window_open", {},
     [](const Request& r, HostState& h) {
       if (!h.windows) return r.reply->reject("there are no windows here");
       answer(*r.reply, h.windows->keep_window_open(r.window_label));
     }},
    // The editor's Cut, Copy and Paste entries, on the caller's own page.
    {"run_editing_command", {{"command", ArgType::String}},
     [](const Request& r, HostState& h) {
       const std::string command = str(r, "command");
       if (command != "cut" && command != "copy" && command != "paste") {
         return r.reply->reject("unknown editing command: " + command);
       }
       if (!h.windows) return r.reply->reject("there are no windows here");
       answer(*r.reply, h.windows->run_editing_command(r.window_label, command));
     }},
    {"refuse_window_close", {},
     [](const Request& r, HostState& h) {
       if (!h.windows) return r.reply->reject("there are no windows here");
       answer(*r.reply, h.windows->refuse_window_close(r.window_label));
     }},
    // What another program did to an open document: the version of the
    // file on disk now, and monitors that tell the window when it changes.
    {"file_version", {{"path", ArgType::String}},
     [](const Request& r, HostState&) {
       auto version = file_version(str(r, "path"));
       if (!version.ok()) return r.reply->reject(version.error());
       r.reply->resolve(version.value() ? json(*version.value()) : json(nullptr));
     }},
    {"watch_file", {{"path", ArgType::String}},
     [](const Request& r, HostState& h) {
       if (!h.files) return r.reply->reject("there are no file monitors here");
       answer(*r.reply, h.files->watch(r.window_label, str(r, "path")));
     }},
    {"unwatch_file", {{"path", ArgType::String}},
     [](const Request& r, HostState& h) {
       if (!h.files) return r.reply->reject("there are no file monitors here");
       answer(*r.reply, h.files->unwatch(r.window_label, str(r, "path")));
     }},
    // Room left on the disk that holds the webview's local storage, whose
    // own saves fail silently when it is full.
    {"settings_storage_space", {},
     [](const Request& r, HostState&) {
       auto folder = webview_data_folder();
       if (!folder) return r.reply->resolve(nullptr);
       auto free = free_bytes_at(*folder);
       if (!free.ok()) return r.reply->reject(free.error());
       r.reply->resolve(free.value());
     }},
    {"show_file_context_menu", {{"path", ArgType::String}},
     [](const Request& r, HostState& h) {
       bool queued = h.executor.post_main(
           [window = r.window_label, path = str(r, "path")] { show_file_context_menu_task(window, path); });
       if (queued) {
         r.reply->resolve(nullptr);
       } else {
         r.reply->reject("the event loop has ended");
       }
     }},
};

}  // namespace

const std::vector<std::string>& command_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& c : kCommands) out.emplace_back(c.name);
    return out;
  }();
  return names;
}

std::string command_not_found_text(const std::string& name) { return "command " + name + " not found"; }

bool command_dispatcher(const Request& request, HostState& host) {
  for (const auto& command : kCommands) {
    if (request.name != command.name) continue;
    if (auto error = check_args(request.name, request.args, command.args)) {
      request.reply->reject(*error);
    } else {
      command.run(request, host);
    }
    return true;
  }
  return false;
}

}  // namespace quillora
