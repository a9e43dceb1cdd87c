#pragma once
// Document conversion through Pandoc (a child process) and PDF text
// extraction (poppler, in process). These block; callers run them off the
// main thread. A file the user names is opened and checked before anything
// reads it: what is not a regular file fails at once with "not a regular
// file: <path>" after the command's usual failure sentence.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace quillora {

/// The output formats the interface exports to; any other `to` is refused
/// before Pandoc starts, because Pandoc treats a path there as a Lua writer.
bool is_allowed_export_format(const std::string& to);

/// What a successful export has to say besides success: Pandoc's warnings
/// (its standard error, trimmed; empty when it had none), such as the images
/// it could not fetch and left out.
struct ExportReport {
  std::string warnings;
};

/// Runs `pandoc -f gfm+attributes -t <to> -o <output> [-s]` with `content` on
/// its standard input.
Result<ExportReport> export_pandoc(const std::string& content, const std::string& to, const std::string& output);

/// Runs `pandoc <input> -t gfm --wrap=none` and returns its standard output.
Result<std::string> import_pandoc(const std::string& input);

/// Extracts the text of a PDF file as Markdown.
Result<std::string> import_pdf(const std::string& input);

/// How long the program's end waits for running conversions before it stops them.
inline constexpr std::chrono::seconds kConversionGrace{3};

/// Waits up to `grace` for the Pandoc runs in progress to end, then kills each
/// one left, with everything it started (its process group); their calls fail
/// with a text that says the program is ending. Returns how many it killed.
std::size_t end_conversions(std::chrono::milliseconds grace);

/// Joins the text of PDF pages into Markdown: form feeds dropped, pages apart
/// by a blank line, each line's indentation dropped, and lines that would
/// open a heading, a rule or an ordered list escaped.
std::string pdf_pages_to_markdown(const std::vector<std::string>& pages);


}  // namespace quillora
