#include "gtk/scheme.hpp"

#include <libsoup/soup.h>

#include <cstring>

#include "core/file_tickets.hpp"

namespace quillora {
namespace {

struct AppScheme {
  const AssetTable* assets;
  TakeTicket take_ticket;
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

// A file read's bytes, once, to the page that holds the ticket. A request
// that says it comes from another origin is refused; one that does not say
// gets no CORS header, so another origin could not read the answer anyway.
void serve_ticket(WebKitURISchemeRequest* request, const AppScheme& scheme, const std::string& name) {
  SoupMessageHeaders* asked = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = asked ? soup_message_headers_get_one(asked, "Origin") : nullptr;
  if (origin && g_strcmp0(origin, kAppOrigin) != 0) {
    std::string text = "forbidden";
    finish_with_bytes(request, 403, "text/plain; charset=utf-8", {text.begin(), text.end()});
    return;
  }
  auto bytes = scheme.take_ticket(webkit_uri_scheme_request_get_web_view(request), name);
  if (!bytes) {
    std::string text = "not found";
    finish_with_bytes(request, 404, "text/plain; charset=utf-8", {text.begin(), text.end()});
    return;
  }
  auto* owned = new std::string(std::move(*bytes));
  GBytes* gbytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                              [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  finish_with_gbytes(request, 200, "application/octet-stream", gbytes,
                     {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"},
                      {"Content-Security-Policy", "sandbox; default-src 'none'"}});
  g_bytes_unref(gbytes);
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
  if (auto ticket = ticket_from_url_path(path)) return serve_ticket(request, scheme, *ticket);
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

void register_app_scheme(WebKitWebContext* context, const AssetTable* assets, TakeTicket take_ticket) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve, new AppScheme{assets, std::move(take_ticket)},
                                         [](gpointer data) { delete static_cast<AppScheme*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace quillora
