// A foreign origin that exists only in the test build. Its pages, loaded
// into a frame of our own page, try to reach the host through the bridge, or
// the clipboard, and report to the parent what they got.

#include "gtk/scheme.hpp"

namespace quillora {
namespace {

constexpr const char* kProbePage = R"HTML(<!doctype html>
<html><body><script>
(async () => {
  const report = { hasBridgeObject: typeof window.__quilloraBridge !== 'undefined', answers: [] };
  const attempt = async (label, make) => {
    try {
      const answer = await Promise.race([
        make(),
        new Promise((resolve) => setTimeout(() => resolve('__timeout__'), 1500)),
      ]);
      report.answers.push({ label, outcome: answer === '__timeout__' ? 'timeout' : 'answered', answer: String(answer) });
    } catch (err) {
      report.answers.push({ label, outcome: 'rejected', answer: String(err && err.message || err) });
    }
  };
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quillora;
  const params = new URLSearchParams(location.search);
  const cmd = params.get('cmd') || 'set_remember_window_geometry';
  const args = JSON.parse(params.get('args') || '{"enabled":true}');
  if (handler) {
    await attempt('no token', () => handler.postMessage({ cmd, args }));
    await attempt('guessed token', () => handler.postMessage({ token: 'x'.repeat(64), cmd, args }));
  }
  await attempt('parent bridge', () => window.parent.__quilloraBridge.invoke(cmd, args));
  report.hadHandler = !!handler;
  window.parent.postMessage({ probe: report }, '*');
})();
</script></body></html>)HTML";

// Tries to read the clipboard from the foreign frame, both ways a page can.
constexpr const char* kClipboardPage = R"HTML(<!doctype html>
<html><body><textarea id="t"></textarea><script>
(async () => {
  const report = {};
  const t = document.getElementById('t');
  t.focus();
  try { report.execPaste = document.execCommand('paste'); } catch (err) { report.execPaste = 'threw'; }
  report.pasted = t.value;
  try {
    report.readText = await Promise.race([
      navigator.clipboard.readText(),
      new Promise((resolve) => setTimeout(() => resolve('__timeout__'), 1500)),
    ]);
  } catch (err) {
    report.readText = 'refused';
  }
  window.parent.postMessage({ clipboard: report }, '*');
})();
</script></body></html>)HTML";

// Fetches the address given after "?" and reports what it read.
constexpr const char* kFetchPage = R"HTML(<!doctype html>
<html><body><script>
(async () => {
  let report;
  try {
    const response = await fetch(decodeURIComponent(location.search.slice(1)));
    report = { status: response.status, text: await response.text() };
  } catch (err) {
    report = { failed: String(err && err.name || err) };
  }
  window.parent.postMessage({ fetched: report }, '*');
})();
</script></body></html>)HTML";

void serve_probe(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const bool clipboard = g_strcmp0(path, "/clipboard.html") == 0;
  const bool fetch = g_strcmp0(path, "/fetch.html") == 0;
  std::string_view page(fetch ? kFetchPage : clipboard ? kClipboardPage : kProbePage);
  finish_with_bytes(request, 200, "text/html; charset=utf-8", {page.begin(), page.end()});
}

// A page of our own origin with nothing on it: the bridge and the host are
// all a test sees.
constexpr const char* kTestPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>test page</title></head>
<body><div id="root">test page</div></body></html>)HTML";

}  // namespace

bool serve_test_page(WebKitURISchemeRequest* request, std::string_view key) {
  if (key != "/__test__/page.html") return false;
  std::string_view page(kTestPage);
  finish_with_bytes(request, 200, "text/html; charset=utf-8", {page.begin(), page.end()});
  return true;
}

void register_test_origin(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "quillora-test", serve_probe, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "quillora-test");
}

}  // namespace quillora
