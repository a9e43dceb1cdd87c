// "plugin:webview|…": windows the page creates, and printing.
//
//   create_webview_window {label, options: {url, title?, width?, height?,
//                          center?, transparent?, focus?}}      → null
//       `url` is our page "index.html", optionally with a query; a label in
//       use is refused.
//   get_all_webviews      {}       → [{label, windowLabel, url}]
//   print                 {label?} → null; the page hears "afterprint" when it ends

#include <cctype>

#include "gtk/plugins/plugins.hpp"
#include "gtk/print.hpp"
#include "gtk/shell.hpp"
#include "gtk/test_hooks.hpp"

namespace quillora {
namespace {

constexpr std::size_t kMaxLabel = 64;
constexpr double kMaxExtent = 32767;

bool valid_label(const std::string& label) {
  if (label.empty() || label.size() > kMaxLabel) return false;
  for (char c : label) {
    auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '-' || c == '_' || c == '/' || c == ':')) return false;
  }
  return true;
}

// Only our own entry page, with any query: a window never shows anything else
// (the test build also opens its empty test page).
bool valid_page(const std::string& url) {
  std::string_view u(url);
  if (!u.empty() && u[0] == '/') u.remove_prefix(1);
  auto is_page = [u](std::string_view page) {
    return u == page || (u.substr(0, page.size()) == page && u.size() > page.size() && u[page.size()] == '?');
  };
#ifdef QUILLORA_TEST_BUILD
  if (is_page(test_hooks::kTestPageUrl)) return true;
#endif
  return is_page("index.html");
}

void create(PluginCall& call) {
  if (!args_ok(call, {{"label", ArgType::String}, {"options", ArgType::Object}})) return;
  const auto& options = call.args.at("options");
  if (auto bad = check_args(call.command, options,
                            {{"url", ArgType::String},
                             {"title", ArgType::String, false},
                             {"width", ArgType::Number, false},
                             {"height", ArgType::Number, false},
                             {"center", ArgType::Boolean, false},
                             {"transparent", ArgType::Boolean, false},
                             {"focus", ArgType::Boolean, false}})) {
    return call.reply->reject(*bad);
  }
  WindowConfig config;
  config.label = call.args.at("label").get<std::string>();
  if (!valid_label(config.label)) return call.reply->reject("invalid window label: " + config.label);
  config.url = options.at("url").get<std::string>();
  if (!valid_page(config.url)) return call.reply->reject("a window can only show index.html, not " + config.url);
  if (config.url[0] == '/') config.url.erase(0, 1);
  config.title = arg_or<std::string>(options, "title", "Quillora");
  config.width = arg_or(options, "width", 1100.0);
  config.height = arg_or(options, "height", 750.0);
  if (!(config.width >= 1 && config.width <= kMaxExtent && config.height >= 1 && config.height <= kMaxExtent)) {
    return call.reply->reject("invalid window size");
  }
  config.center = arg_or(options, "center", false);
  config.transparent = arg_or(options, "transparent", false);
  config.focus = arg_or(options, "focus", true);
  auto made = call.shell.create_window(config);
  if (made.ok()) {
    call.reply->resolve(nullptr);
  } else {
    call.reply->reject(made.error());
  }
}

}  // namespace

bool serve_webview(PluginCall& call) {
  const std::string& cmd = call.command;
  if (cmd == "create_webview_window") {
    create(call);
  } else if (cmd == "get_all_webviews") {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& label : call.shell.labels()) {
      const char* uri = webkit_web_view_get_uri(call.shell.view_of(label));
      list.push_back({{"label", label}, {"windowLabel", label}, {"url", uri ? uri : ""}});
    }
    call.reply->resolve(std::move(list));
  } else if (cmd == "print") {
    auto label = target_window(call);
    if (!label) return true;
    // Answered first: the print dialog runs a loop of its own until it closes.
    call.reply->resolve(nullptr);
    struct Job {
      Shell* shell;
      std::string label;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer data) -> gboolean {
          auto* job = static_cast<Job*>(data);
          if (WebKitWebView* view = job->shell->view_of(job->label)) print_page(view, job->shell->window_of(job->label));
          return G_SOURCE_REMOVE;
        },
        new Job{&call.shell, *label}, +[](gpointer data) { delete static_cast<Job*>(data); });
  } else {
    return false;
  }
  return true;
}

}  // namespace quillora
