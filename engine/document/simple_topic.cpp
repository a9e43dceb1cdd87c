#include "document/simple_topic.hpp"

#include "document/js_space.hpp"
#include "document/node_html.hpp"

namespace quillora::engine {
namespace {

bool is_ascii_alnum(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// Characters that start no Markdown syntax, entity, autolink or highlight
// anywhere in a line (letters, digits, any non-ASCII byte, some punctuation).
bool is_plain(unsigned char c) {
  if (c >= 0x80 || is_ascii_alnum(c)) return true;
  switch (c) {
    case ' ': case ',': case '.': case ';': case '?': case '\'': case '"': case '(': case ')': case '/': case '%':
    case '$': case '{': case '}': case '^': case '+': case '-':
      return true;
    default:
      return false;
  }
}

bool contains_www(std::string_view text) {
  for (std::size_t i = 0; i + 3 < text.size(); ++i) {
    if ((text[i] | 0x20) == 'w' && (text[i + 1] | 0x20) == 'w' && (text[i + 2] | 0x20) == 'w' && text[i + 3] == '.') return true;
  }
  return false;
}

// The end of a code span opening at `at` (one "`", text without "`", a line
// break or a NUL that neither starts nor ends with a space, one "`"), or 0
// when there is none.
std::size_t code_span_end(std::string_view text, std::size_t at) {
  const std::size_t close = text.find('`', at + 1);
  if (close == std::string_view::npos || close == at + 1) return 0;
  if (close + 1 < text.size() && text[close + 1] == '`') return 0;
  const std::string_view inner = text.substr(at + 1, close - at - 1);
  if (inner.front() == ' ' || inner.back() == ' ') return 0;
  if (inner.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return 0;
  return close + 1;
}

// The end of an emphasis at `at`: one or two "*", then ASCII letters, digits
// and inner spaces, then as many "*"; opened after a space and closed before
// the end, a space or closing punctuation, so it pairs with nothing else.
// 0 when there is none.
std::size_t emphasis_end(std::string_view text, std::size_t at, std::size_t& run) {
  if (at == 0 || text[at - 1] != ' ') return 0;
  run = at + 1 < text.size() && text[at + 1] == '*' ? 2 : 1;
  const std::size_t from = at + run;
  std::size_t i = from;
  while (i < text.size() && (is_ascii_alnum(static_cast<unsigned char>(text[i])) || text[i] == ' ')) ++i;
  if (i == from || text[from] == ' ' || text[i - 1] == ' ') return 0;
  for (std::size_t k = 0; k < run; ++k, ++i) {
    if (i >= text.size() || text[i] != '*') return 0;
  }
  if (i == text.size()) return i;
  switch (text[i]) {
    case ' ': case ',': case '.': case ';': case '?': case ')': return i;
    default: return 0;
  }
}

}  // namespace

bool append_simple_topic_html(std::string& html, std::string_view topic) {
  topic = js_trim(topic);
  if (topic.empty()) return false;
  // A first character of these could open a block (a list, a heading, a quote…).
  const auto first = static_cast<unsigned char>(topic[0]);
  if (first < 0x80 && !((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) return false;
  if (contains_www(topic)) return false;
  const std::size_t begin = html.size();
  std::size_t plain_from = 0;
  const auto flush_plain = [&](std::size_t to) { append_escaped(html, topic.substr(plain_from, to - plain_from)); };
  for (std::size_t i = 0; i < topic.size();) {
    const auto c = static_cast<unsigned char>(topic[i]);
    if (is_plain(c)) {
      ++i;
      continue;
    }
    std::size_t end = 0;
    std::size_t run = 0;
    if (c == '`') end = code_span_end(topic, i);
    else if (c == '*') end = emphasis_end(topic, i, run);
    if (end == 0) {
      html.resize(begin);
      return false;
    }
    flush_plain(i);
    if (c == '`') {
      html += "<code>";
      append_escaped(html, topic.substr(i + 1, end - i - 2));
      html += "</code>";
    } else {
      html += run == 2 ? "<strong>" : "<em>";
      append_escaped(html, topic.substr(i + run, end - i - 2 * run));
      html += run == 2 ? "</strong>" : "</em>";
    }
    i = plain_from = end;
  }
  flush_plain(topic.size());
  return true;
}

}  // namespace quillora::engine
