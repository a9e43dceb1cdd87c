/*
 * Turns file names from launch arguments and dropped URI lists into paths held as UTF-8 text.
 * resolve_file_arg, first_launch_file and parse_uri_list each try file_uri_to_path first, which
 * checks scheme and host and leaves the unescaping to decode_uri_path. For the two that take
 * arguments, text that is no URI is joined to the launch's working folder by absolute_path. Bytes
 * stay raw until utf8_lossy is applied to the result. The disk is not touched, so a returned path
 * need not exist.
 */
#include "core/intake.hpp"

#include <cctype>
#include <filesystem>

#include "core/utf8.hpp"

namespace quillora {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes a URI path; an escape of "/" or NUL, or a malformed escape,
// makes the whole path invalid (it would name a different file).
std::optional<std::string> decode_uri_path(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\0') return std::nullopt;
    if (c != '%') {
      out += c;
      continue;
    }
    // Both hex digits must lie inside the text, so "%4" at the end is malformed. In "/a%20b" the
    // digits 2 and 0 give 2 * 16 + 0 = 32, a space.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    char decoded = static_cast<char>(hi * 16 + lo);
    if (decoded == '\0' || decoded == '/') return std::nullopt;
    out += decoded;
    i += 2;
  }
  return out;
}

// Only `text` is lowercased, so `prefix` must be given in lowercase.
bool iequals_prefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The length of a URI scheme at the start of `text` (up to the ":"), or 0.
std::size_t scheme_length(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  std::size_t i = 1;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c) || c == '+' || c == '.' || c == '-') {
      ++i;
    } else {
      break;
    }
  }
  return i < text.size() && text[i] == ':' ? i : 0;
}

std::string absolute_path(std::string_view path, std::string_view cwd) {
  std::filesystem::path p{std::string(path)};
  // An empty `cwd` leaves a relative path relative. Otherwise "../a.md" launched in "/home/u"
  // becomes "/home/a.md"; the ".." is resolved as text, without following links.
  if (p.is_relative() && !cwd.empty()) p = std::filesystem::path(std::string(cwd)) / p;
  return p.lexically_normal().string();
}

bool is_flag(std::string_view arg) { return !arg.empty() && arg[0] == '-'; }

}  // namespace

std::optional<std::string> file_uri_to_path(std::string_view uri) {
  if (!iequals_prefix(uri, "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, slash);
    // The length test is needed because the prefix test alone would also accept a host such as
    // "localhost2".
    if (!host.empty() && !(host.size() == 9 && iequals_prefix(host, "localhost"))) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  // A query or fragment is not part of the file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Decoding comes after the cut, so an escaped "?" stays in the name: "/a%3Fb#top" gives "/a?b".
  return decode_uri_path(rest);
}

bool looks_like_uri(std::string_view text) {
  std::size_t n = scheme_length(text);
  return n > 0 && text.substr(n + 1, 2) == "//";
}

std::optional<std::string> first_file_arg(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!is_flag(args[i])) return args[i];
  }
  return std::nullopt;
}

std::string resolve_file_arg(std::string_view arg, std::string_view cwd) {
  if (arg.empty()) return {};
  if (auto path = file_uri_to_path(arg)) return utf8_lossy(*path);
  // Reached by URIs that name no local file, including `file:` ones with a remote host. A name
  // such as "notes:1.md" has a scheme's shape but no "//", so it is still treated as a path.
  if (scheme_length(arg) > 0 && (looks_like_uri(arg) || iequals_prefix(arg, "file:"))) {
    return utf8_lossy(arg);
  }
  return utf8_lossy(absolute_path(arg, cwd));
}

std::optional<std::string> first_launch_file(const std::vector<std::string>& args, std::string_view cwd) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || is_flag(arg)) continue;
    if (auto path = file_uri_to_path(arg)) return utf8_lossy(*path);
    if (looks_like_uri(arg) || iequals_prefix(arg, "file:")) continue;
    return utf8_lossy(absolute_path(arg, cwd));
  }
  return std::nullopt;
}

std::vector<std::string> parse_uri_list(std::string_view text) {
  std::vector<std::string> paths;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a "\n"; dropping all the remaining text then ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line[0] == '#') continue;
    if (auto path = file_uri_to_path(line)) paths.push_back(utf8_lossy(*path));
  }
  return paths;
}

}  // namespace quillora
