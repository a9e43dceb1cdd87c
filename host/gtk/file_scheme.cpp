// The local-file scheme: "quillora-file://localhost/" followed by the
// percent-encoded absolute path of a file beside a document.

#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/local_files.hpp"
#include "core/prefs.hpp"
#include "gtk/navigation.hpp"
#include "gtk/scheme.hpp"

namespace quillora {
namespace {

// The reason becomes the plain-text body of the answer.
void refuse(WebKitURISchemeRequest* request, int status, const std::string& why) {
  finish_with_bytes(request, status, "text/plain; charset=utf-8", {why.begin(), why.end()});
}

// Checks run from the page to the address, the media type and the opened file. Each refusal
// finishes the request and returns, so a request is finished only once.
void serve_file(WebKitURISchemeRequest* request, gpointer) {
  // Only a window showing one of our pages gets files.
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  if (!page || !is_own_page(page)) return refuse(request, 403, "forbidden");

  // The flag keeps percent-escapes as they are, so `local_file_from_url_path` gets the path
  // undecoded: "%20" arrives as "%20", not as a space.
  GUri* parsed = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  const bool ours = parsed && g_strcmp0(g_uri_get_host(parsed), "localhost") == 0;
  std::string url_path = parsed ? g_uri_get_path(parsed) : "";
  if (parsed) g_uri_unref(parsed);
  auto path = ours ? local_file_from_url_path(url_path) : std::nullopt;
  if (!path) return refuse(request, 400, "bad request");
  // A file without a known media type is refused before it is opened.
  auto type = local_media_type(*path);
  if (!type) return refuse(request, 403, "forbidden");

  // O_NONBLOCK: a named pipe must not stall the page's loads.
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A missing file gives 404, any other failure, such as no read permission, 403.
  if (fd < 0) return refuse(request, errno == ENOENT ? 404 : 403, os_error_text(errno));
  struct stat st {};
  // The check is made on the open descriptor, so it holds for the very file that is read below.
  // Folders, pipes and devices end here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(request, 403, "not a regular file");
  }
  // TRUE hands the descriptor to the stream, which closes it; it must not be closed here as well.
  GInputStream* stream = g_unix_input_stream_new(fd, TRUE);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(st.st_size));
  const std::string content_type(*type);
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  // A stored copy must be checked again before it is reused, so a picture edited on disk isn't
  // shown from an old copy.
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  // An SVG opened as a document gets no scripts and no origin of its own.
  soup_message_headers_append(headers, "Content-Security-Policy", "sandbox; default-src 'none'; style-src 'unsafe-inline'; img-src data:");
  // The response takes over the headers, which is why only the response and the stream are
  // released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

void register_file_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kLocalFileScheme, serve_file, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Marks the scheme as secure, so that WebKit doesn't treat these files as mixed content on a
  // secure page.
  webkit_security_manager_register_uri_scheme_as_secure(security, kLocalFileScheme);
}

}  // namespace quillora
