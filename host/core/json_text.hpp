#pragma once
// Reading JSON text that a page produced. A page's strings are UTF-16 and may
// hold half of a surrogate pair (text sliced through an emoji); JSON.stringify
// writes such a half as a "\udXXX" escape that a strict parser refuses.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillora {

/// `json` with every escape of a lone surrogate ("\ud800" without its other
/// half) written as "\ufffd"; escaped pairs and everything else unchanged.
std::string replace_lone_surrogate_escapes(std::string_view json);

/// Parses JSON as the page meant it: invalid UTF-8 and lone surrogates become
/// U+FFFD. A discarded value when the text is no JSON at all.
nlohmann::json parse_page_json(std::string_view json);

}  // namespace quillora
