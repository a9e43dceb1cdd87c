#pragma once
// Topics whose HTML needs no Markdown parse: one line of plain words with, at
// most, code spans and words in "*" or "**". Most map topics look like this,
// and writing their HTML directly spares a parser per topic.

#include <string>
#include <string_view>

namespace quillora::engine {

/// Appends the HTML of `topic` when it is simple (the same HTML a full
/// parse gives) and answers true; answers false and appends nothing otherwise.
bool append_simple_topic_html(std::string& html, std::string_view topic);

}  // namespace quillora::engine
