#include "gtk/scheme.hpp"

#include <libsoup/soup.h>

#include <cstring>

namespace quillora {
namespace {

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
  const auto* assets = static_cast<const AssetTable*>(data);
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
  std::string key = asset_key_for_path(path);
#ifdef QUILLORA_TEST_BUILD
  if (serve_test_page(request, key)) return;
#endif
  auto bytes = lookup(*assets, key);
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
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(gbytes);
}

void register_app_scheme(WebKitWebContext* context, const AssetTable* assets) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve, const_cast<AssetTable*>(assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace quillora
