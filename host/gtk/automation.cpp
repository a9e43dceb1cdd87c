/*
 * Works as a chain of signals: once automation is allowed, a starting session gets the program's
 * name and version, and its request for a web view is answered with the existing "main" view. The
 * Shell travels as a bare pointer, so it must outlive these signal connections.
 */
#include "gtk/automation.hpp"

#include "config/identity.hpp"
#include "gtk/shell.hpp"

namespace quillora {
namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Shell*>(data)->view_of("main");
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(identity::kProductName).c_str());
  // An unreadable version falls back to a default SemVer.
  auto version = parse_semver(identity::kVersion).value_or(SemVer{});
  webkit_application_info_set_version(info, static_cast<guint64>(version.major), static_cast<guint64>(version.minor),
                                      static_cast<guint64>(version.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void enable_automation(Shell& shell, WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
}

}  // namespace quillora
