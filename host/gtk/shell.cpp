/*
 * Owns the program's GTK windows with their web views, and routes page requests, events and close
 * decisions by window label. A window is entered in windows_ when create_window has wired it, and
 * leaves through its "destroy" signal, which brings window_gone to drop what the other stores hold
 * for that label. Closing goes through a handshake: request_close may ask the page, and the page's
 * answer, or a timer, comes back through close_window, keep_window_open, refuse_window_close or
 * close_request_timed_out. While a restart vote is active those same answers count as votes, and
 * settle_restart acts on the result. Teardown destroys windows first, then waits for the workers,
 * and drops the web context last.
 */
#include "gtk/shell.hpp"

#include <cstdio>

#include "core/conversion.hpp"
#include "core/prefs.hpp"
#include "core/window_state.hpp"
#include "gtk/automation.hpp"
#include "gtk/bridge.hpp"
#include "gtk/drop.hpp"
#include "gtk/navigation.hpp"
#include "gtk/plugins/plugins.hpp"
#include "gtk/scheme.hpp"
#include "gtk/test_hooks.hpp"
#include "gtk/window_state.hpp"

namespace quillora {
namespace {

// Signal handlers get only the widget, so each window carries its label as object data under this
// key.
constexpr const char* kLabelKey = "quillora-label";

// Local storage and caches live in the user's data and cache folders, shared
// by every window so that settings do not split per window.
WebKitWebContext* make_web_context() {
  std::string data, cache;
  if (auto folder = preference_folder()) data = (*folder / "webview").string();
  const char* cache_home = g_get_user_cache_dir();
  if (cache_home) cache = std::string(cache_home) + "/com.vardin.quillora/webview";
  WebKitWebsiteDataManager* manager = nullptr;
  // Without a preference folder there is no manager, and the default context is used; the cache
  // path is then ignored too. A missing cache folder alone passes nullptr, which leaves that
  // directory to WebKit's default.
  if (!data.empty()) {
    manager = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory",
                                                       data.c_str(), "base-cache-directory",
                                                       cache.empty() ? nullptr : cache.c_str(), nullptr));
  }
  WebKitWebContext* ctx = manager ? webkit_web_context_new_with_website_data_manager(manager) : webkit_web_context_new();
  if (manager) g_object_unref(manager);
  return ctx;
}

GdkPixbuf* icon_pixbuf(const WindowIcon& icon) {
  if (!icon.rgba) return nullptr;
  // The pixbuf borrows the pixels and has no free function, so icon.rgba must outlive it. Rows are
  // packed at four bytes a pixel: an icon 32 pixels wide has a row stride of 128.
  return gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                  static_cast<int>(icon.height), static_cast<int>(icon.width * 4), nullptr, nullptr);
}

std::string label_of_widget(GtkWidget* widget) {
  const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), kLabelKey));
  return label ? label : "";
}

// A window can be made see-through only before it is realised: an RGBA
// visual, a paintable window and a clear web view background.
bool make_transparent(GtkWidget* window, WebKitWebView* view) {
  // GDK returns null when the screen has no RGBA visual. The window then stays opaque, and the
  // false result is what is_transparent later reports.
  GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
  if (!rgba) return false;
  gtk_widget_set_visual(window, rgba);
  gtk_widget_set_app_paintable(window, TRUE);
  GdkRGBA clear = {0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
  return true;
}

// The data of one close timeout. The GLib source owns it and frees it through its destroy notify,
// whether the timer fires or is removed early. The ticket tells the handshake which close request
// the timer was started for.
struct CloseTimer {
  Shell* shell;
  std::string label;
  std::uint64_t ticket;
};

}  // namespace

Shell::Shell(GtkApplication* app, AppContext context, ShellOptions options)
    : app_(app),
      context_(std::move(context)),
      options_(options),
      token_(new_bridge_token()),
      file_monitors_([this](const std::string& label, const std::string& path) {
        emit_to(label, kFileChangedEvent, {{"path", path}});
      }) {
  web_context_ = make_web_context();
  // A ticket is for the window that asked, used by our own page in it.
  auto own_page_label = [this](WebKitWebView* view) {
    // Looked up at the time of each request, so a view that has moved to a foreign page gets ""
    // and its ticket requests are answered with 404, even though its window still has a label.
    const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
    return page && is_own_page(page) ? label_of(view) : std::string();
  };
  // The scheme keeps plain pointers to these members, so they must stay in place for as long as it
  // can serve requests or a ticket write is still running on a worker.
  register_app_scheme(web_context_, &context_.assets, {own_page_label, &file_tickets_, &write_tickets_, &executor_});
  register_file_scheme(web_context_);
#ifdef QUILLORA_TEST_BUILD
  register_test_origin(web_context_);
#endif
  guard_downloads(*this);
  if (options_.automation) enable_automation(*this, web_context_);
  if (options_.remember_geometry) {
    // geometry_ stays null when remembering is off or no path is known; its users test for that.
    if (auto file = window_state_path()) geometry_ = std::make_unique<GeometryKeeper>(*file);
  }
  if (GdkPixbuf* icon = icon_pixbuf(context_.default_icon)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
}

Shell::~Shell() {
  stop_updates();
  // Removing a source also frees its CloseTimer. Left running, it would call into a shell that no
  // longer exists.
  for (const auto& [label, source] : close_timers_) g_source_remove(source);
  close_timers_.clear();
  // Windows still open when the loop ends go now, while the shell they
  // report to still exists.
  std::vector<GtkWidget*> open;
  // The widgets are copied out first because destroying one runs window_gone, which erases from
  // windows_ and would break a loop over the map itself.
  for (const auto& [label, w] : windows_) open.push_back(w.window);
  for (GtkWidget* window : open) gtk_widget_destroy(window);
  windows_.clear();
  if (geometry_) geometry_->flush();
  // A conversion that has not ended within the grace is stopped, so the
  // wait for the workers below has an end.
  end_conversions(kConversionGrace);
  // Ticket writes on the workers use the executor and post their answers through it, so they have
  // to finish before the members go.
  executor_.wait_for_workers();
  if (web_context_) g_object_unref(web_context_);
}

// Stops at the first window that cannot be made and returns its error; windows made before it stay
// open. Entries with create unset are skipped.
Status Shell::build() {
  for (const auto& w : context_.config.windows) {
    if (!w.create) continue;
    if (auto made = create_window(w); !made.ok()) return made;
  }
  return success();
}

Status Shell::create_window(const WindowConfig& config) {
  // The label is the key to all per-window state, so a second window under it would replace the
  // first one's record while that window was still open.
  if (windows_.count(config.label)) return fail("a window labelled " + config.label + " already exists");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The bridge is attached before the view exists, so it is in place for the first page the view
  // loads.
  attach_bridge(*this, content, config.label);
  // Under automation every window is driven, so a driver can switch to the
  // windows the interface creates as well as to "main".
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                            content, "is-controlled-by-automation", options_.automation, nullptr));
  g_object_unref(content);
  configure_page(*this, view);

  GtkWidget* window = gtk_application_window_new(app_);
  // The window owns this copy and frees it when it is finalised, so the "destroy" handler can
  // still read the label.
  g_object_set_data_full(G_OBJECT(window), kLabelKey, g_strdup(config.label.c_str()), g_free);
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(config.width), static_cast<int>(config.height));
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);
  gtk_window_set_deletable(GTK_WINDOW(window), config.closable);
  gtk_window_set_keep_above(GTK_WINDOW(window), config.always_on_top);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), config.skip_taskbar);
  if (config.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  // Both coordinates are needed; with just one set, the window is not moved.
  if (config.x && config.y) gtk_window_move(GTK_WINDOW(window), static_cast<int>(*config.x), static_cast<int>(*config.y));
  // Holds what was achieved, not what was asked: false as well when the screen has no RGBA visual.
  const bool transparent = config.transparent && make_transparent(window, view);
  if (geometry_) geometry_->attach(GTK_WINDOW(window), config.label);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  if (config.drag_drop_enabled) route_file_drops(*this, view);

  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     static_cast<Shell*>(self)->window_gone(w);
                   }),
                   this);
  g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<Shell*>(self)->request_close(label_of_widget(w));
                     return TRUE;  // the shell decides when the window goes
                   }),
                   this);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<Shell*>(self)->focus_history().focused(label_of_widget(w));
                     return FALSE;
                   }),
                   this);
  // A new document in the view (a reload, a crash) has none of the old
  // page's listeners or pending answers.
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer self) {
                     // Only the commit counts: before it, the old document is still in the view
                     // and its listeners are still valid.
                     if (e == WEBKIT_LOAD_COMMITTED) static_cast<Shell*>(self)->page_reset(v);
                   }),
                   this);
  // The page closed its own window (window.close()): it has decided already.
  g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView* v, gpointer self) {
                     auto* shell = static_cast<Shell*>(self);
                     shell->close_window(shell->label_of(v));
                   }),
                   this);
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView* v, WebKitWebProcessTerminationReason reason, gpointer self) {
                     auto* shell = static_cast<Shell*>(self);
                     std::fprintf(stderr, "the page of window %s ended: %s\n", shell->label_of(v).c_str(),
                                  reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it exceeded WebKit's memory limit"
                                  : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "the program ended it"
                                                                                     : "its process crashed");
                     shell->page_reset(v);
                   }),
                   this);

  // Registered before the load starts, since the load and page handlers find the label by
  // searching windows_ for the view.
  windows_[config.label] = Window{window, view, transparent};
  focus_history_.focused(config.label);
  std::string url = std::string(kAppOrigin) + "/" + config.url;
  webkit_web_view_load_uri(view, url.c_str());
  // Set before the window is shown, so that it first appears in this state. A window that is not
  // visible still loads its page.
  if (config.maximized) gtk_window_maximize(GTK_WINDOW(window));
  if (config.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window));
  if (config.visible) gtk_widget_show_all(window);
  if (config.focus && config.visible) gtk_window_present(GTK_WINDOW(window));
  return success();
}

void Shell::window_gone(GtkWidget* window) {
  const std::string label = label_of_widget(window);
  auto it = windows_.find(label);
  // A repeated "destroy" finds no entry, and one from an older widget does not match the window
  // now under that label; neither may clear the current window's state.
  if (it == windows_.end() || it->second.window != window) return;
  windows_.erase(it);
  events_.forget(label);
  file_monitors_.forget(label);
  file_tickets_.forget(label);
  write_tickets_.forget(label);
  focus_history_.closed(label);
  closing_.forget(label);
  // The timer's id is dropped along with its source; otherwise it would fire for a window that is
  // gone.
  if (auto timer = close_timers_.find(label); timer != close_timers_.end()) {
    g_source_remove(timer->second);
    close_timers_.erase(timer);
  }
  // A window that is gone can no longer answer, so its leaving may be what settles a pending
  // restart.
  settle_restart(restart_vote_.gone(label));
}

// Clears what belonged to the old document but keeps the window, its place in the focus history
// and its part in a restart vote. A view not in windows_ is ignored.
void Shell::page_reset(WebKitWebView* view) {
  const std::string label = label_of(view);
  if (label.empty()) return;
  events_.forget(label);
  file_monitors_.forget(label);
  file_tickets_.forget(label);
  write_tickets_.forget(label);
  closing_.forget(label);
}

void Shell::destroy_window(const std::string& label) {
  // Destroying the widget emits "destroy" at once, so window_gone has cleaned up by the time this
  // returns. An unknown label does nothing.
  if (GtkWindow* window = window_of(label)) gtk_widget_destroy(GTK_WIDGET(window));
}

// A copy, so that callers can close windows while looping over it; request_close may erase from
// windows_ before it returns.
std::vector<std::string> Shell::labels() const {
  std::vector<std::string> out;
  for (const auto& [label, w] : windows_) out.push_back(label);
  return out;
}

WebKitWebView* Shell::view_of(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.view;
}

GtkWindow* Shell::window_of(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : GTK_WINDOW(it->second.window);
}

bool Shell::is_transparent(const std::string& label) const {
  auto it = windows_.find(label);
  return it != windows_.end() && it->second.transparent;
}

std::string Shell::label_of(WebKitWebView* view) const {
  for (const auto& [label, w] : windows_) {
    if (w.view == view) return label;
  }
  return {};
}

bool Shell::emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload,
                    const std::string& source) {
  WebKitWebView* view = view_of(label);
  if (!view) return false;
  test_hooks::log(test_hooks::kEventLog, {{"to", label}, {"event", event}, {"payload", payload}, {"source", source}});
  // Invalid UTF-8 in the payload, such as an oddly encoded file name, is replaced; a strict dump
  // would throw.
  deliver_event(view, event, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), source);
  return true;
}

void Shell::emit_all(const std::string& event, const nlohmann::json& payload, const std::string& source) {
  for (const auto& label : labels()) emit_to(label, event, payload, source);
}

bool Shell::focus(const std::string& label, const std::string& startup_id) {
  GtkWindow* window = window_of(label);
  if (!window) return false;
  if (!startup_id.empty()) gtk_window_set_startup_id(window, startup_id.c_str());
  gtk_window_present(window);
  return true;
}

void Shell::request_close(const std::string& label) {
  if (!window_of(label)) return;
  // The handshake is told whether the page listens for the close event and chooses the step: close
  // now, ask the page, or keep waiting.
  auto decision = closing_.request(label, events_.listens(label, kCloseRequestedEvent));
  switch (decision.step) {
    case CloseHandshake::Step::CloseNow:
      // During a restart a page without a say agrees, and its window waits for the others.
      if (restart_vote_.active()) {
        settle_restart(restart_vote_.agree(label));
      } else {
        destroy_window(label);
      }
      break;
    case CloseHandshake::Step::AskPage:
      emit_to(label, kCloseRequestedEvent, nullptr);
      // The old source is removed before its id is overwritten; after that nothing could cancel
      // it.
      if (auto old = close_timers_.find(label); old != close_timers_.end()) g_source_remove(old->second);
      close_timers_[label] = g_timeout_add_full(
          G_PRIORITY_DEFAULT, kCloseAnswerTimeoutMs,
          +[](gpointer data) -> gboolean {
            auto* t = static_cast<CloseTimer*>(data);
            t->shell->close_request_timed_out(t->label, t->ticket);
            return G_SOURCE_REMOVE;
          },
          new CloseTimer{this, label, decision.ticket}, +[](gpointer data) { delete static_cast<CloseTimer*>(data); });
      break;
    case CloseHandshake::Step::Wait:
      break;
  }
}

void Shell::close_request_timed_out(const std::string& label, std::uint64_t ticket) {
  // This source ends by its own return value, so its id is forgotten first. Otherwise window_gone,
  // reached through destroy_window below, would try to remove it again.
  close_timers_.erase(label);
  // The ticket lets the handshake tell whether this very request is still open; if not, the window
  // stays.
  if (!closing_.timed_out(label, ticket)) return;
  std::fprintf(stderr, "the page of the window %s did not answer its close request; closing it\n", label.c_str());
  if (restart_vote_.active()) {
    settle_restart(restart_vote_.agree(label));
  } else {
    destroy_window(label);
  }
}

Status Shell::close_window(const std::string& label) {
  if (!window_of(label)) return fail("no window labelled " + label);
  // The page has decided, so the handshake is dropped and the page is not asked again, unlike in
  // request_close.
  closing_.forget(label);
  if (restart_vote_.active()) {
    // The page agrees to the restart; its window stays until all have.
    settle_restart(restart_vote_.agree(label));
    return success();
  }
  // An answer to a restart that was called off meanwhile closes nothing.
  if (restart_vote_.void_answer(label)) return success();
  destroy_window_later(label);
  return success();
}

void Shell::destroy_window_later(const std::string& label) {
  // The request that asked for this is still being answered; the window and
  // its page go once that is done.
  auto* boxed = new std::pair<Shell*, std::string>(this, label);
  // Idle priority runs after pending default-priority work. The label is boxed, not the widget, so
  // a window already gone by then is simply not found.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer data) -> gboolean {
        auto* p = static_cast<std::pair<Shell*, std::string>*>(data);
        p->first->destroy_window(p->second);
        return G_SOURCE_REMOVE;
      },
      boxed, +[](gpointer data) { delete static_cast<std::pair<Shell*, std::string>*>(data); });
}

Status Shell::run_editing_command(const std::string& label, const std::string& command) {
  WebKitWebView* view = view_of(label);
  if (!view) return fail("no window labelled " + label);
  // Any command other than "cut" and "copy" pastes.
  const char* name = command == "cut"    ? WEBKIT_EDITING_COMMAND_CUT
                     : command == "copy" ? WEBKIT_EDITING_COMMAND_COPY
                                         : WEBKIT_EDITING_COMMAND_PASTE;
  webkit_web_view_execute_editing_command(view, name);
  return success();
}

Status Shell::keep_window_open(const std::string& label) {
  if (!window_of(label)) return fail("no window labelled " + label);
  // Only the handshake changes here; the restart vote stays pending, where refuse_window_close
  // would decline it.
  closing_.keep_open(label);  // the page asks its user; a restart waits for the answer
  return success();
}

Status Shell::refuse_window_close(const std::string& label) {
  if (!window_of(label)) return fail("no window labelled " + label);
  closing_.keep_open(label);
  settle_restart(restart_vote_.decline(label));
  return success();
}

void Shell::request_restart(std::shared_ptr<Reply> reply) {
  if (restart_vote_.active()) {
    reply->reject("a restart is already under way");
    return;
  }
  // Stored before the vote starts, because settle_restart takes the reply from here and may run
  // before this method returns.
  restart_reply_ = std::move(reply);
  const auto open = labels();
  if (restart_vote_.start(open) == RestartVote::Outcome::AllAgreed) return settle_restart(RestartVote::Outcome::AllAgreed);
  // Windows that need no asking agree inside this loop, and the last of them can settle the vote
  // there. The labels stay valid, as a settled restart destroys its windows only later.
  for (const auto& label : open) request_close(label);
}

void Shell::settle_restart(RestartVote::Outcome outcome) {
  if (outcome == RestartVote::Outcome::Pending) return;
  // Taken out of the member so that it is answered once, and a later restart can store its own.
  auto reply = std::exchange(restart_reply_, nullptr);
  if (outcome == RestartVote::Outcome::Cancelled) {
    std::fprintf(stderr, "restart cancelled: a window stays open\n");
    if (reply) reply->reject("restart cancelled");
    return;
  }
  // Every page agreed: all windows go together, and the program starts again
  // once the event loop has ended.
  restart_requested_ = true;
  if (reply) reply->resolve(nullptr);
  for (const auto& label : labels()) {
    closing_.forget(label);
    destroy_window_later(label);
  }
}

void Shell::dispatch(const std::string& label, Request request) {
  if (request.name.rfind("plugin:", 0) == 0) {
    dispatch_plugin(*this, label, std::move(request));
    return;
  }
  HostState host{pending_, executor_, this, &file_monitors_};
  // False means no command has this name. The reply is rejected so that the page's call ends with
  // an error and does not wait for ever.
  if (!command_dispatcher(request, host)) request.reply->reject(command_not_found_text(request.name));
}

}  // namespace quillora
