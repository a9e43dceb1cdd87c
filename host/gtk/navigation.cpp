#include "gtk/navigation.hpp"

#include <malloc.h>

#include <cstdio>
#include <string>

#include "config/permissions.hpp"
#include "core/developer_tools.hpp"
#include "gtk/dialogs.hpp"
#include "gtk/print.hpp"
#include "gtk/scheme.hpp"
#include "gtk/shell.hpp"
#include "gtk/system_open.hpp"
#include "gtk/test_hooks.hpp"

namespace quillora {
namespace {

std::string own_prefix() { return std::string(kAppOrigin) + "/"; }

// Addresses a frame may load without leaving our pages: documents made in the page itself.
bool is_inline_document(std::string_view uri) {
  return uri == "about:blank" || uri == "about:srcdoc" || uri.rfind("data:", 0) == 0 || uri.rfind("blob:", 0) == 0;
}

// Hands a link that leaves our pages to the system, when the calling
// window's opener scope admits it; anything else is dropped.
void hand_out(Shell& shell, WebKitWebView* view, const std::string& uri) {
  const std::string label = shell.label_of(view);
  Decision d = decide(shell.context().permissions, "plugin:opener|open_url", label, label, true);
  if (!scope_admits(d, "url", uri)) {
    std::fprintf(stderr, "not opening %s: its address is outside the opener's scope\n", uri.c_str());
    return;
  }
  if (auto opened = open_uri_with_system(uri, shell.window_of(label)); !opened.ok()) {
    std::fprintf(stderr, "failed to open %s: %s\n", uri.c_str(), opened.error().c_str());
  }
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (is_own_page(uri) || is_inline_document(uri)) return FALSE;
      // A followed link leaves for the system; other loads (a frame of the
      // page, a video player) go on, and the response check below keeps the
      // window itself on our pages.
      if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
        webkit_policy_decision_ignore(decision);
        hand_out(*shell, view, uri);
        return TRUE;
      }
      return FALSE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      webkit_policy_decision_ignore(decision);
      if (!is_own_page(uri) && !is_inline_document(uri)) hand_out(*shell, view, uri);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
      const std::string uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      if (is_own_page(uri)) return FALSE;
      std::fprintf(stderr, "the window stays on its page instead of loading %s\n", uri.c_str());
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// window.open and links to new windows: a view never makes another view by
// itself; an address that leaves our pages may go to the system.
GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri && !is_own_page(uri) && !is_inline_document(uri)) hand_out(*static_cast<Shell*>(data), view, uri);
  return nullptr;
}

// A main-frame load that we stopped, or that failed, on an address that is
// not ours shows no error page: the window keeps the page it has.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer) {
  return uri && !is_own_page(uri);
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request) && uri && is_own_page(uri)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  WebKitWebView* view = webkit_download_get_web_view(download);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  const std::string label = view ? shell->label_of(view) : "";
  if (label.empty() || !page || !is_own_page(page)) {
    webkit_download_cancel(download);
    return TRUE;
  }
  g_object_ref(download);
  ask_save(shell->window_of(label), {{"defaultPath", suggested ? suggested : "download"}},
           [download](nlohmann::json answer) {
             if (answer.is_string()) {
               gchar* uri = g_filename_to_uri(answer.get<std::string>().c_str(), nullptr, nullptr);
               webkit_download_set_allow_overwrite(download, TRUE);  // the dialog asked already
               if (uri) webkit_download_set_destination(download, uri);
               g_free(uri);
               if (!uri) webkit_download_cancel(download);
             } else {
               webkit_download_cancel(download);
             }
             g_object_unref(download);
           });
  return TRUE;
}

// While a page loads, the program decodes the interface's files for it
// (several MB, the largest script alone over 2 MB) and frees them once they
// are handed over; the C library keeps such freed memory for later use
// instead of giving it back (about 7 MB). A few seconds after a page has
// loaded, when the parts it loads on its own have been fetched too, the
// program returns what it holds free to the system.
constexpr guint kReleaseAfterLoadSeconds = 5;

gboolean release_free_memory(gpointer) {
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) g_timeout_add_seconds(kReleaseAfterLoadSeconds, release_free_memory, nullptr);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer shell) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), shell);
}

}  // namespace

bool is_own_page(std::string_view uri) { return uri.rfind(own_prefix(), 0) == 0; }

void configure_page(Shell& shell, WebKitWebView* view) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, developer_tools_enabled(test_hooks::kTestBuild, shell.automation()));
  // Scripts reach the clipboard only from a user's action (a click, a key),
  // so a frame of another origin inside the page cannot read it behind the
  // user's back; what WebKit still asks about is granted to our pages alone.
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), &shell);
  g_signal_connect(view, "create", G_CALLBACK(on_create), &shell);
  handle_page_print(view);
}

void guard_downloads(Shell& shell) {
  g_signal_connect(shell.web_context(), "download-started", G_CALLBACK(on_download_started), &shell);
}

}  // namespace quillora
