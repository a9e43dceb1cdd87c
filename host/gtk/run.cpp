#include "gtk/run.hpp"

#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "config/app_config.hpp"
#include "config/identity.hpp"
#include "core/prefs.hpp"
#include "core/startup_thread.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

constexpr int kFatalExit = 101;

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
};

void on_activate(GtkApplication* app, gpointer data) {
  auto* launch = static_cast<Launch*>(data);
  if (launch->shell) return;
  launch->shell = std::make_unique<Shell>(app, std::move(launch->context), launch->options);
  if (auto built = launch->shell->build(); !built.ok()) {
    launch->build_error = built.error();
    g_application_quit(G_APPLICATION(app));
  }
}

}  // namespace

int run(int argc, char** argv) {
  // Writes to a child that has gone away must fail, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }

  // The shell's application object, with its defaults.
  GtkApplication* app = gtk_application_new(std::string(identity::kIdentifier).c_str(), G_APPLICATION_NON_UNIQUE);

  // Window geometry is remembered only when the marker existed at launch.
  const bool remember_geometry = window_geometry_enabled();
  (void)remember_geometry;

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

  if (!gtk_init_check(nullptr, nullptr)) fatal("building the application failed: cannot open the display");

  Launch launch{std::move(*context), options, nullptr, {}};
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &launch);
  char* app_argv[] = {argv[0], nullptr};
  int status = g_application_run(G_APPLICATION(app), 1, app_argv);
  launch.shell.reset();
  g_object_unref(app);
  if (!launch.build_error.empty()) fatal("building the application failed: " + launch.build_error);
  return status;
}

}  // namespace quillora
