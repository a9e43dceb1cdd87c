/*
 * Turns a slice of the body into a topic without copying text: the topic is a list of byte ranges,
 * and a backslash is dropped by ending one range before it and starting the next after it.
 * append_topic_spans looks for block escapes first, then splits and trims; cut_task_marker works
 * on the resulting spans. Spans before `first` belong to other topics in the same vector and must
 * stay untouched.
 */
#include "document/topic_text.hpp"

#include <cstring>
#include <string>

#include "document/js_space.hpp"
#include "document/topic_escapes.hpp"

namespace quillora::engine {
namespace {

// strchr also finds the terminating zero, so a NUL byte in the body has to be ruled out first.
bool is_escapable(char c) { return c != '\0' && std::strchr("[]()!", c) != nullptr; }

// Drops JavaScript white space at the front of spans[first..] (and spans it empties).
void trim_front(std::string_view body, std::vector<Span>& spans, std::size_t first) {
  std::size_t k = first;
  while (k < spans.size()) {
    Span& s = spans[k];
    s.begin += static_cast<std::uint32_t>(leading_js_space(body.substr(s.begin, s.end - s.begin)));
    // The first span with text left ends the trimming; those before it were all white space and
    // are erased together below.
    if (s.begin < s.end) break;
    ++k;
  }
  spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(first), spans.begin() + static_cast<std::ptrdiff_t>(k));
}

void trim_back(std::string_view body, std::vector<Span>& spans, std::size_t first) {
  while (spans.size() > first) {
    Span& s = spans.back();
    s.end -= static_cast<std::uint32_t>(trailing_js_space(body.substr(s.begin, s.end - s.begin)));
    if (s.begin < s.end) break;
    spans.pop_back();
  }
}

// The backslashes in body[b, e) that the writer put before a line's block
// marker: each stands where `topic_escape_at` puts it, and the line without
// it would start a block of its own.
std::vector<std::uint32_t> block_escapes(std::string_view body, std::uint32_t b, std::uint32_t e, bool skip_first_line) {
  std::vector<std::uint32_t> escapes;
  const std::string_view text = body.substr(b, e - b);
  // Passed on because a heading marker on the first line counts as a block only in a topic of
  // several lines.
  const bool one_line = text.find('\n') == std::string_view::npos;
  std::string_view previous;
  for (std::size_t start = 0, k = 0;; ++k) {
    const std::size_t eol = std::min(text.find('\n', start), text.size());
    std::size_t lead = start;
    while (lead < eol && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
    const std::string_view line = text.substr(lead, eol - lead);
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    std::size_t at = std::string_view::npos;
    if (!line.empty() && line[0] == '\\') at = 0;
    else if (digits > 0 && digits + 1 < line.size() && line[digits] == '\\' && (line[digits + 1] == '.' || line[digits + 1] == ')')) at = digits;
    if (at != std::string_view::npos && !(k == 0 && skip_first_line)) {
      const std::string candidate = std::string(line.substr(0, at)) + std::string(line.substr(at + 1));
      // For "1\. num", `at` is 1 and the candidate "1. num" has its escape place at 1 too, so the
      // backslash goes. "\word" without its backslash starts no block, so that backslash stays
      // text.
      if (topic_escape_at(candidate) == at && topic_line_starts_block(previous, candidate, one_line)) {
        escapes.push_back(b + static_cast<std::uint32_t>(lead + at));
      }
    }
    // Kept with its backslash, since the next line is tested against the line as written.
    previous = line;
    if (eol == text.size()) break;
    start = eol + 1;
  }
  return escapes;
}

}  // namespace

void append_topic_spans(std::string_view body, Span slice, TopicSource source, std::vector<Span>& out) {
  std::uint32_t b = slice.begin;
  const std::uint32_t e = slice.end;
  const std::vector<std::uint32_t> escapes =
      source == TopicSource::ItemParagraph || source == TopicSource::TaskItemParagraph
          ? block_escapes(body, b, e, source == TopicSource::TaskItemParagraph)
          : std::vector<std::uint32_t>();
  std::size_t next_escape = 0;
  if (source == TopicSource::Section && b < e && body[b] == '#') {
    int marks = 0;
    while (b < e && body[b] == '#' && marks < 6) ++b, ++marks;
    while (b < e && (body[b] == ' ' || body[b] == '\t')) ++b;
  }
  const std::size_t first = out.size();
  std::uint32_t start = b;
  for (std::uint32_t i = b; i < e; ++i) {
    // A backslash that ends the slice has nothing to escape and stays text.
    if (body[i] != '\\' || i + 1 >= e) continue;
    while (next_escape < escapes.size() && escapes[next_escape] < i) ++next_escape;
    if (is_escapable(body[i + 1]) || (next_escape < escapes.size() && escapes[next_escape] == i)) {
      if (start < i) out.push_back({start, i});
      // For "a\[b" this gives {0,1} and {2,4}, which read "a[b".
      start = i + 1;
    }
    ++i;  // the escaped character stays as text; an escaped backslash escapes nothing after it
  }
  if (start < e) out.push_back({start, e});
  trim_front(body, out, first);
  trim_back(body, out, first);
}

TaskState cut_task_marker(std::string_view body, std::vector<Span>& spans, std::size_t first) {
  // Reads the topic's characters across spans without copying them.
  std::size_t k = first;
  std::uint32_t pos = k < spans.size() ? spans[k].begin : 0;
  auto peek = [&]() -> int {
    while (k < spans.size() && pos >= spans[k].end) {
      ++k;
      if (k < spans.size()) pos = spans[k].begin;
    }
    // The unsigned cast keeps bytes of 0x80 and above from being mistaken for the end value -1.
    return k < spans.size() ? static_cast<unsigned char>(body[pos]) : -1;
  };
  auto next = [&]() { ++pos; };

  if (peek() != '[') return TaskState::None;
  next();
  const int marker = peek();
  const TaskState state = marker < 0 ? TaskState::None : task_state_from_char(static_cast<char32_t>(marker));
  if (state == TaskState::None) return TaskState::None;
  next();
  if (peek() != ']') return TaskState::None;
  next();
  int blank = peek();
  // A bare "[x]" ends here with -1 and stays text; no return up to this point has changed the
  // spans.
  if (blank != ' ' && blank != '\t') return TaskState::None;
  while (blank == ' ' || blank == '\t') {
    next();
    blank = peek();
  }
  // Cut everything before the cursor.
  spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(first), spans.begin() + static_cast<std::ptrdiff_t>(std::min(k, spans.size())));
  // The cursor's span is now at `first`. For "\[x\] a", spans {1,3} and {4,7} become {6,7}, which
  // is "a".
  if (spans.size() > first) spans[first].begin = pos;
  trim_front(body, spans, first);
  return state;
}

}  // namespace quillora::engine
