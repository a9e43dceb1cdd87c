#include "gtk/shell.hpp"

#include "core/prefs.hpp"
#include "gtk/automation.hpp"
#include "gtk/bridge.hpp"
#include "gtk/scheme.hpp"

namespace quillora {
namespace {

constexpr const char* kNotSupported = "not supported on this system";

// Local storage and caches live in the user's data and cache folders, shared
// by every window so that settings do not split per window.
WebKitWebContext* make_web_context() {
  std::string data, cache;
  if (auto folder = preference_folder()) data = (*folder / "webview").string();
  const char* cache_home = g_get_user_cache_dir();
  if (cache_home) cache = std::string(cache_home) + "/com.vardin.quillora/webview";
  WebKitWebsiteDataManager* manager = nullptr;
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
  return gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                  static_cast<int>(icon.height), static_cast<int>(icon.width * 4), nullptr, nullptr);
}

}  // namespace

Shell::Shell(GtkApplication* app, AppContext context, ShellOptions options)
    : app_(app), context_(std::move(context)), options_(options), token_(new_bridge_token()) {
  web_context_ = make_web_context();
  register_app_scheme(web_context_, &context_.assets);
#ifdef QUILLORA_TEST_BUILD
  register_test_origin(web_context_);
#endif
  if (options_.automation) enable_automation(*this, web_context_);
  if (GdkPixbuf* icon = icon_pixbuf(context_.default_icon)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
}

Shell::~Shell() {
  executor_.wait_for_workers();
  if (web_context_) g_object_unref(web_context_);
}

Status Shell::build() {
  for (const auto& w : context_.config.windows) {
    if (!w.create) continue;
    if (auto made = create_window(w); !made.ok()) return made;
  }
  return success();
}

Status Shell::create_window(const WindowConfig& config) {
  if (windows_.count(config.label)) return fail("a window labelled " + config.label + " already exists");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  attach_bridge(*this, content, config.label);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                            content, "is-controlled-by-automation",
                                            options_.automation && config.label == "main", nullptr));
  g_object_unref(content);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);

  GtkWidget* window = gtk_application_window_new(app_);
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(config.width), static_cast<int>(config.height));
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);
  gtk_window_set_deletable(GTK_WINDOW(window), config.closable);
  gtk_window_set_keep_above(GTK_WINDOW(window), config.always_on_top);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), config.skip_taskbar);
  if (config.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  if (config.x && config.y) gtk_window_move(GTK_WINDOW(window), static_cast<int>(*config.x), static_cast<int>(*config.y));
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(window);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window, rgba);
    gtk_widget_set_app_paintable(window, TRUE);
    GdkRGBA clear = {0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_object_set_data_full(G_OBJECT(window), "quillora-label", g_strdup(config.label.c_str()), g_free);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     static_cast<Shell*>(self)->forget_window(w);
                   }),
                   this);

  windows_[config.label] = Window{window, view};
  std::string url = std::string(kAppOrigin) + "/" + config.url;
  webkit_web_view_load_uri(view, url.c_str());
  if (config.maximized) gtk_window_maximize(GTK_WINDOW(window));
  if (config.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window));
  if (config.visible) gtk_widget_show_all(window);
  if (config.focus && config.visible) gtk_window_present(GTK_WINDOW(window));
  return success();
}

void Shell::forget_window(GtkWidget* window) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->second.window == window) {
      windows_.erase(it);
      return;
    }
  }
}

WebKitWebView* Shell::view_of(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.view;
}

std::string Shell::label_of(WebKitWebView* view) const {
  for (const auto& [label, w] : windows_) {
    if (w.view == view) return label;
  }
  return {};
}

bool Shell::emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload) {
  WebKitWebView* view = view_of(label);
  if (!view) return false;
  deliver_event(view, event, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return true;
}

bool Shell::focus(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return false;
  gtk_window_present(GTK_WINDOW(it->second.window));
  return true;
}

void Shell::dispatch(const std::string& label, Request request) {
  if (request.name.rfind("plugin:", 0) == 0) {
    Decision d = decide(context_.permissions, request.name, label, label, true);
    if (!d.allowed) {
      request.reply->reject(request.name + " not allowed for the window " + label);
    } else {
      request.reply->reject(kNotSupported);
    }
    return;
  }
  HostState host{pending_, executor_};
  if (!command_dispatcher(request, host)) request.reply->reject(command_not_found_text(request.name));
}

}  // namespace quillora
