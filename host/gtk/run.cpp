#include "gtk/run.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "config/app_config.hpp"
#include "config/identity.hpp"
#include "core/intake.hpp"
#include "core/prefs.hpp"
#include "core/startup_thread.hpp"
#include "gtk/intake.hpp"
#include "gtk/shell.hpp"
#include "gtk/test_hooks.hpp"

namespace quillora {
namespace {

constexpr int kFatalExit = 101;

// The size from which the C library maps a block of memory on its own.
constexpr int kOwnMappingBytes = 256 * 1024;

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(kFatalExit);
}

struct Launch {
  AppContext context;
  ShellOptions options;
  std::unique_ptr<Shell> shell;
  std::string build_error;
  int stop_signals = 0;
};

std::vector<std::string> arguments_of(GApplicationCommandLine* cmdline) {
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(cmdline, &argc);
  std::vector<std::string> args(argv, argv + argc);
  g_strfreev(argv);
  return args;
}

// Every launch arrives here: our own first (it builds the windows), later
// ones from other processes, which end with the status returned here.
int on_command_line(GApplication* app, GApplicationCommandLine* cmdline, gpointer data) {
  auto* launch = static_cast<Launch*>(data);
  const std::vector<std::string> args = arguments_of(cmdline);
  const char* cwd_text = g_application_command_line_get_cwd(cmdline);
  const std::string cwd = cwd_text ? cwd_text : "";
  if (g_application_command_line_get_is_remote(cmdline)) {
    // The launcher's startup id lets the window manager give us the focus.
    std::string startup_id;
    if (GVariant* platform = g_application_command_line_get_platform_data(cmdline)) {
      const char* id = nullptr;
      if (g_variant_lookup(platform, "desktop-startup-id", "&s", &id) && id) startup_id = id;
      g_variant_unref(platform);
    }
    if (launch->shell) on_second_instance(*launch->shell, args, cwd, startup_id);
    return 0;
  }
  if (launch->shell) return 0;
  launch->shell = std::make_unique<Shell>(GTK_APPLICATION(app), std::move(launch->context), launch->options);
  if (auto built = launch->shell->build(); !built.ok()) {
    launch->build_error = built.error();
    g_application_quit(app);
    return kFatalExit;
  }
  // The first launch's file stands in for the system's open-documents request.
  if (auto file = first_launch_file(args, cwd)) handle_run_event(*launch->shell, {*file});
  return 0;
}

// The first stop signal closes the windows as their close buttons would, so
// pages can save; a second one ends the program at once.
gboolean on_stop_signal(gpointer data) {
  auto* launch = static_cast<Launch*>(data);
  if (++launch->stop_signals > 1 || !launch->shell) {
    g_application_quit(g_application_get_default());
    return G_SOURCE_CONTINUE;
  }
  for (const auto& label : launch->shell->labels()) launch->shell->request_close(label);
  return G_SOURCE_CONTINUE;
}

// The program's own file, noted at start: a restart after an update must run
// the file now at that path, not the replaced one this process came from.
std::string own_executable() {
  std::array<char, 4096> buffer{};
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string path = n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
  if (path.empty() || path.ends_with(" (deleted)")) return "/proc/self/exe";
  return path;
}

std::string application_id() {
  return test_hooks::value(test_hooks::kAppId).value_or(std::string(identity::kIdentifier));
}

}  // namespace

int run(int argc, char** argv) {
  // Writes to a child that has gone away must fail, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  if (auto log = test_hooks::path(test_hooks::kStderr)) {
    if (std::freopen(log->c_str(), "a", stderr)) {
      std::setvbuf(stderr, nullptr, _IONBF, 0);
    } else {
      std::perror("cannot write diagnostics");
    }
  }

  // Blocks of 256 KB and more (the interface's files decoded for the page,
  // files' contents on their way to it) get mappings of their own, which go
  // back to the system when freed. Left to itself, the C library raises that
  // size to the largest block freed so far, and later large blocks stay in
  // its heap after they are freed.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);

  // WebKit's processes inherit this environment. Painting with the processor
  // draws the same page as painting through the graphics library, without
  // that library's caches of textures and glyphs, which cost the page about
  // a hundred MB with a large map open (in its own memory where the graphics
  // library renders in software). A value the user set wins.
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);

  const std::string executable = own_executable();
  ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }
  if (!gtk_init_check(nullptr, nullptr)) fatal("building the application failed: cannot open the display");

  // The shell's application object; one instance per user session.
  GtkApplication* app = gtk_application_new(application_id().c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);

  // Single instance: a later launch hands its command line to the running
  // program and ends with its answer. Without a session bus every launch runs alone.
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    std::fprintf(stderr, "running without single-instance handling: %s\n", error ? error->message : "");
    g_clear_error(&error);
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    int status = g_application_run(G_APPLICATION(app), argc, argv);
    g_object_unref(app);
    return status;
  }

  // Window geometry is remembered only when the marker existed at launch.
  options.remember_geometry = window_geometry_enabled();

  // The application context is built on a thread of its own with a large
  // stack, and the main thread waits for it.
  std::optional<AppContext> context;
  ThreadOutcome outcome =
      run_on_thread_with_stack(kStartupStackBytes, [&] { context = app_context(embedded_assets()); });
  if (!outcome.started) fatal("failed to spawn a thread with an 8 MiB stack: " + outcome.error);
  if (!outcome.error.empty() || !context) fatal("creating the application context failed: " + outcome.error);

  // A stored window material makes the configured windows transparent, so
  // that the material can show through.
  if (!window_material().empty()) {
    for (auto& w : context->config.windows) w.transparent = true;
  }

  if (test_hooks::value(test_hooks::kTestPage)) {
    for (auto& w : context->config.windows) w.url = test_hooks::kTestPageUrl;
  }

  Launch launch{std::move(*context), options, nullptr, {}};
  g_signal_connect(app, "command-line", G_CALLBACK(on_command_line), &launch);
  g_unix_signal_add(SIGTERM, on_stop_signal, &launch);
  g_unix_signal_add(SIGINT, on_stop_signal, &launch);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  const bool restart = launch.shell && launch.shell->restart_requested();
  launch.shell.reset();
  g_object_unref(app);
  if (!launch.build_error.empty()) fatal("building the application failed: " + launch.build_error);
  if (restart) {
    // The application object is gone, so the new process becomes the
    // running instance again.
    std::fprintf(stderr, "restarting %s\n", executable.c_str());
    execv(executable.c_str(), argv);
    std::fprintf(stderr, "failed to restart: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace quillora
