#pragma once
// Observation points and scripted answers for tests of the real program.
// Only the test build reads these variables; in the shipped program every
// function here finds nothing and does nothing.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quillora::test_hooks {

/// A folder with "answers.json" for the dialogs (see core/scripted_answers.hpp).
inline constexpr const char* kDialogs = "QUILLORA_TEST_DIALOGS";
/// A file that receives one JSON line per address or path handed to the
/// system, which is then not launched.
inline constexpr const char* kOpenerLog = "QUILLORA_TEST_OPENER_LOG";
/// A file that receives one JSON line per event the host delivers to a page.
inline constexpr const char* kEventLog = "QUILLORA_TEST_EVENT_LOG";
/// The application identifier, so that concurrent test programs stay apart.
inline constexpr const char* kAppId = "QUILLORA_TEST_APP_ID";
/// A file that receives the program's diagnostics (standard error).
inline constexpr const char* kStderr = "QUILLORA_TEST_STDERR";
/// When set, the windows of the configuration open the test page instead of
/// the interface: a page of our own origin with nothing on it but the bridge,
/// for tests of the host's side of things.
inline constexpr const char* kTestPage = "QUILLORA_TEST_PAGE";
inline constexpr const char* kTestPageUrl = "__test__/page.html";
/// The updater's manifest address, public key (base64 of the key file) and
/// a CA file that alone is trusted for its connections.
inline constexpr const char* kUpdateEndpoint = "QUILLORA_TEST_UPDATE_ENDPOINT";
inline constexpr const char* kUpdaterPubkey = "QUILLORA_TEST_UPDATER_PUBKEY";
inline constexpr const char* kUpdateCa = "QUILLORA_TEST_UPDATE_CA";
/// A PDF file that print writes to, without a dialog.
inline constexpr const char* kPrintTo = "QUILLORA_TEST_PRINT_TO";

/// Whether this is the test build.
#ifdef QUILLORA_TEST_BUILD
inline constexpr bool kTestBuild = true;
#else
inline constexpr bool kTestBuild = false;
#endif

/// The variable's value in the test build, when it is set and not empty.
inline std::optional<std::string> value(const char* variable) {
#ifdef QUILLORA_TEST_BUILD
  if (const char* v = std::getenv(variable); v && *v) return std::string(v);
#else
  (void)variable;
#endif
  return std::nullopt;
}

inline std::optional<std::filesystem::path> path(const char* variable) {
  if (auto v = value(variable)) return std::filesystem::path(*v);
  return std::nullopt;
}

/// Appends `line` to the log file named by `variable`; false when there is none.
inline bool log(const char* variable, const nlohmann::json& line) {
  auto file = path(variable);
  if (!file) return false;
  std::ofstream(*file, std::ios::app) << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return true;
}

}  // namespace quillora::test_hooks
