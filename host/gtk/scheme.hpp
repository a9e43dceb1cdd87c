#pragma once
// The page server: answers requests on the application's own URL scheme from
// the embedded asset table.

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "core/assets.hpp"
#include "core/executor.hpp"
#include "core/file_tickets.hpp"
#include "core/fs_plugin.hpp"

namespace quillora {

inline constexpr const char* kAppScheme = "quillora";
inline constexpr const char* kAppOrigin = "quillora://localhost";

/// What the scheme reaches of file reads and writes by ticket (see
/// core/file_tickets.hpp).
struct TicketAccess {
  /// The label of the window whose own page is shown in `view`; "" for any other.
  std::function<std::string(WebKitWebView* view)> own_page_label;
  FileTickets* reads;
  WriteTickets* writes;
  Executor* executor;  // the writes run on its workers
};

/// Registers the scheme on `context` as secure and CORS-enabled, serving
/// `assets`, and file reads and writes by ticket.
void register_app_scheme(WebKitWebContext* context, const AssetTable* assets, TicketAccess tickets);

/// Answers a scheme request with bytes and a real Content-Type header.
void finish_with_bytes(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                       std::vector<std::uint8_t> bytes);

/// Registers the local-file scheme: our own pages show images, video and
/// audio beside a document through it; no other page gets an answer.
void register_file_scheme(WebKitWebContext* context);

#ifdef QUILLORA_TEST_BUILD
/// A second, foreign origin for tests of the bridge's caller check.
void register_test_origin(WebKitWebContext* context);
/// Answers the test page of our own origin; false for any other key.
bool serve_test_page(WebKitURISchemeRequest* request, std::string_view key);
#endif

}  // namespace quillora
