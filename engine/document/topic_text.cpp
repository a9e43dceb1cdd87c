#include "document/topic_text.hpp"

#include <cstring>

#include "document/js_space.hpp"

namespace quillora::engine {
namespace {

bool is_escapable(char c) { return c != '\0' && std::strchr("[]()!", c) != nullptr; }

// Drops JavaScript white space at the front of spans[first..] (and spans it empties).
void trim_front(std::string_view body, std::vector<Span>& spans, std::size_t first) {
  std::size_t k = first;
  while (k < spans.size()) {
    Span& s = spans[k];
    s.begin += static_cast<std::uint32_t>(leading_js_space(body.substr(s.begin, s.end - s.begin)));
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

}  // namespace

void append_topic_spans(std::string_view body, Span slice, bool strip_heading_marks, std::vector<Span>& out) {
  std::uint32_t b = slice.begin;
  const std::uint32_t e = slice.end;
  if (strip_heading_marks && b < e && body[b] == '#') {
    int marks = 0;
    while (b < e && body[b] == '#' && marks < 6) ++b, ++marks;
    while (b < e && (body[b] == ' ' || body[b] == '\t')) ++b;
  }
  const std::size_t first = out.size();
  std::uint32_t start = b;
  for (std::uint32_t i = b; i < e; ++i) {
    if (body[i] != '\\' || i + 1 >= e) continue;
    if (is_escapable(body[i + 1])) {
      if (start < i) out.push_back({start, i});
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
  if (blank != ' ' && blank != '\t') return TaskState::None;
  while (blank == ' ' || blank == '\t') {
    next();
    blank = peek();
  }
  // Cut everything before the cursor.
  spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(first), spans.begin() + static_cast<std::ptrdiff_t>(std::min(k, spans.size())));
  if (spans.size() > first) spans[first].begin = pos;
  trim_front(body, spans, first);
  return state;
}

}  // namespace quillora::engine
