#include "gtk/scheme.hpp"

#include <libsoup/soup.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "core/file_tickets.hpp"

namespace quillora {
namespace {

struct AppScheme {
  const AssetTable* assets;
  TicketAccess tickets;
};

void finish_with_gbytes(WebKitURISchemeRequest* request, int status, std::string_view content_type, GBytes* gbytes,
                        std::initializer_list<std::pair<const char*, const char*>> extra_headers = {}) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(gbytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(gbytes)));
  std::string type(content_type);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // WebAssembly streaming compilation needs a real Content-Type header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  for (const auto& [name, value] : extra_headers) soup_message_headers_replace(headers, name, value);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void finish_with_text(WebKitURISchemeRequest* request, int status, std::string_view type, std::string text) {
  auto* owned = new std::string(std::move(text));
  GBytes* gbytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                              [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  finish_with_gbytes(request, status, type, gbytes,
                     {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"},
                      {"Content-Security-Policy", "sandbox; default-src 'none'"}});
  g_bytes_unref(gbytes);
}

// The window a ticket request may act for: our own page in it, and a
// request that does not say it comes from another origin. A request from
// another origin that does not say so gets no CORS header, so it could not
// read the answer anyway.
std::string ticket_holder(WebKitURISchemeRequest* request, const TicketAccess& tickets) {
  SoupMessageHeaders* asked = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = asked ? soup_message_headers_get_one(asked, "Origin") : nullptr;
  if (origin && g_strcmp0(origin, kAppOrigin) != 0) return {};
  return tickets.own_page_label(webkit_uri_scheme_request_get_web_view(request));
}

// A file read's bytes, once, to the page that holds the ticket.
void serve_read_ticket(WebKitURISchemeRequest* request, const TicketAccess& tickets, const std::string& name) {
  const std::string holder = ticket_holder(request, tickets);
  auto bytes = holder.empty() ? std::nullopt : tickets.reads->take(name, holder);
  if (!bytes) return finish_with_text(request, 404, "text/plain; charset=utf-8", "not found");
  finish_with_text(request, 200, "application/octet-stream", std::move(*bytes));
}

// Writes by ticket run one after another, in the order their bytes arrived,
// as the plain writes do on the interface thread.
class WriteTurns {
 public:
  std::uint64_t take() {
    std::lock_guard lock(mutex_);
    return next_++;
  }
  void wait(std::uint64_t turn) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return serving_ == turn; });
  }
  void done() {
    std::lock_guard lock(mutex_);
    ++serving_;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t next_ = 0;
  std::uint64_t serving_ = 0;
};

WriteTurns& write_turns() {
  static WriteTurns turns;
  return turns;
}

// The bytes of a write the page holds the ticket of, sent once (POST). The
// body is read and written on a worker; the answer is the write's, as the
// bridge would give it: {ok, value} or {ok: false, error}.
void serve_write_ticket(WebKitURISchemeRequest* request, const TicketAccess& tickets, const std::string& name) {
  const std::string holder = ticket_holder(request, tickets);
  const bool post = g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") == 0;
  auto target = holder.empty() ? std::nullopt : tickets.writes->take(name, holder);
  if (!target || !post) return finish_with_text(request, 404, "text/plain; charset=utf-8", "not found");
  // The body is WebKit's copy in memory: taken here, written on a worker.
  std::string bytes;
  bool complete = true;
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    char buffer[65536];
    for (;;) {
      gssize n = g_input_stream_read(body, buffer, sizeof buffer, nullptr, nullptr);
      if (n < 0) complete = false;
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    g_object_unref(body);
  }
  g_object_ref(request);
  const std::uint64_t turn = write_turns().take();
  tickets.executor->run_background([request, bytes = std::move(bytes), complete, turn, target = std::move(*target),
                                    executor = tickets.executor] {
    nlohmann::json envelope;
    write_turns().wait(turn);
    if (!complete) {
      envelope = {{"ok", false}, {"error", "the bytes to write did not arrive whole"}};
    } else {
      auto written = write_to_target(target, bytes);
      envelope = written.ok() ? nlohmann::json{{"ok", true}, {"value", written.value()}}
                              : nlohmann::json{{"ok", false}, {"error", written.error()}};
    }
    write_turns().done();
    std::string text = envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const bool queued = executor->post_main([request, text]() mutable {
      finish_with_text(request, 200, "application/json", std::move(text));
      g_object_unref(request);
    });
    if (!queued) g_object_unref(request);
  });
}

// A missing key falls back to "<key>.html", "<key>/index.html" and finally
// the entry page.
std::optional<std::vector<std::uint8_t>> lookup(const AssetTable& assets, std::string& key) {
  if (key == "/") key = "/index.html";
  if (auto bytes = assets.get(key)) return bytes;
  for (std::string candidate : {key + ".html", key + "/index.html", std::string("/index.html")}) {
    if (auto bytes = assets.get(candidate)) {
      key = candidate;
      return bytes;
    }
  }
  return std::nullopt;
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<const AppScheme*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
  bool ours = parsed && g_strcmp0(g_uri_get_host(parsed), "localhost") == 0;
  std::string path = parsed ? g_uri_get_path(parsed) : "";
  if (parsed) g_uri_unref(parsed);
  if (!ours) {
    std::string text = "not found";
    finish_with_bytes(request, 404, "text/plain; charset=utf-8", {text.begin(), text.end()});
    return;
  }
  if (auto ticket = ticket_from_url_path(path)) return serve_read_ticket(request, scheme.tickets, *ticket);
  if (auto ticket = ticket_from_url_path(path, kWriteTicketPathPrefix)) {
    return serve_write_ticket(request, scheme.tickets, *ticket);
  }
  std::string key = asset_key_for_path(path);
#ifdef QUILLORA_TEST_BUILD
  if (serve_test_page(request, key)) return;
#endif
  auto bytes = lookup(*scheme.assets, key);
  if (!bytes) {
    std::string text = "not found";
    finish_with_bytes(request, 404, "text/plain; charset=utf-8", {text.begin(), text.end()});
    return;
  }
  finish_with_bytes(request, 200, mime_type_for(key), std::move(*bytes));
}

}  // namespace

void finish_with_bytes(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                       std::vector<std::uint8_t> bytes) {
  auto* owned = new std::vector<std::uint8_t>(std::move(bytes));
  GBytes* gbytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                              [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                              owned);
  finish_with_gbytes(request, status, content_type, gbytes);
  g_bytes_unref(gbytes);
}

void register_app_scheme(WebKitWebContext* context, const AssetTable* assets, TicketAccess tickets) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve, new AppScheme{assets, std::move(tickets)},
                                         [](gpointer data) { delete static_cast<AppScheme*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace quillora
