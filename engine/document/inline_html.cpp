/*
 * Walks the tree below a cmark node and appends HTML for it. Containers such as emphasis write
 * their opening tag on the enter event and the closing one on exit, while text runs and images are
 * handled in one go and the iterator is moved past them. Link and image addresses are checked by
 * scheme: a refused link leaves its contents, a refused image its alt text. Ranges noted in
 * `anchor_text` are offsets into the output, so the HTML may only grow at its end.
 */
#include "document/inline_html.hpp"

#include <cctype>
#include <string>

#include "document/js_space.hpp"
#include "document/markdown.hpp"

namespace quillora::engine {
namespace {

// Escaped text with "==" + text without "=" or line breaks + "==" marked.
void append_highlighted(std::string& out, std::string_view raw) {
  std::string text;
  // Escaping first is harmless to the search, as the entities contain no "=": "==a&b==" becomes a
  // mark around "a&amp;b".
  append_escaped(text, raw);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "==") == 0) {
      std::size_t j = i + 2;
      while (j < text.size() && text[j] != '=' && text[j] != '\n') ++j;
      // Empty marks do not count. In "===a==" the first "=" is written as it is, and the scan from
      // the next character then finds "==a==".
      if (j > i + 2 && text.compare(j, 2, "==") == 0) {
        out += "<mark>";
        out.append(text, i + 2, j - i - 2);
        out += "</mark>";
        i = j + 2;
        continue;
      }
    }
    out += text[i++];
  }
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool has_prefix_ci(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// True when a colon follows a letter and then only letters, digits, "+", "." or "-". "a/b:c" has
// no scheme, because the slash ends the scan first.
bool has_scheme(std::string_view url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c == ':') return true;
    if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return false;
  }
  return false;
}

bool allowed(std::string_view url, std::initializer_list<std::string_view> schemes) {
  // Relative addresses and fragments have no scheme and pass. The list entries are prefixes and
  // can be narrower than a scheme: "data:image/" admits images but not "data:text/html".
  if (!has_scheme(url)) return true;
  for (std::string_view s : schemes) {
    if (has_prefix_ci(url, s)) return true;
  }
  return false;
}

bool is_video_id_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// An id of exactly eleven characters at `at`.
std::string_view video_id_at(std::string_view url, std::size_t at) {
  std::size_t end = at;
  while (end < url.size() && is_video_id_char(url[end])) ++end;
  // A longer run of id characters is refused, not cut to eleven.
  return end - at == 11 ? url.substr(at, 11) : std::string_view();
}

// The video id of a YouTube watch, embed, shorts or short-link address.
std::string_view youtube_id(std::string_view url) {
  for (std::size_t at = url.find("youtube.com/"); at != std::string_view::npos; at = url.find("youtube.com/", at + 1)) {
    // 12 is the length of "youtube.com/", as 9 is that of "youtu.be/" below.
    const std::size_t path = at + 12;
    for (std::string_view prefix : {"embed/", "shorts/"}) {
      if (url.compare(path, prefix.size(), prefix) == 0) {
        if (auto id = video_id_at(url, path + prefix.size()); !id.empty()) return id;
      }
    }
    if (url.compare(path, 6, "watch?") == 0) {
      // Tests "v=" only at the start of each parameter: in "watch?list=x&v=..." the first test
      // fails and the second, after the "&", succeeds. `q` never exceeds the length of `url`,
      // which compare requires.
      std::size_t q = path + 6;
      for (;;) {
        if (url.compare(q, 2, "v=") == 0) {
          if (auto id = video_id_at(url, q + 2); !id.empty()) return id;
        }
        q = url.find('&', q);
        if (q == std::string_view::npos) break;
        ++q;
      }
    }
  }
  for (std::size_t at = url.find("youtu.be/"); at != std::string_view::npos; at = url.find("youtu.be/", at + 1)) {
    if (auto id = video_id_at(url, at + 9); !id.empty()) return id;
  }
  return {};
}

// Joins the literals of the text, code and inline HTML below `node`, dropping markup such as
// emphasis. The result is not escaped; append_image does that when writing it.
std::string plain_text(cmark_node* node) {
  std::string text;
  cmark_iter* iter = cmark_iter_new(node);
  for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    cmark_node* n = cmark_iter_get_node(iter);
    if (ev != CMARK_EVENT_ENTER || n == node) continue;
    const cmark_node_type t = cmark_node_get_type(n);
    if (t == CMARK_NODE_TEXT || t == CMARK_NODE_CODE || t == CMARK_NODE_HTML_INLINE) text += cmark_node_get_literal(n);
    else if (t == CMARK_NODE_SOFTBREAK || t == CMARK_NODE_LINEBREAK) text += '\n';
  }
  cmark_iter_free(iter);
  return text;
}

void append_image(std::string& out, cmark_node* image) {
  const std::string_view url = cmark_node_get_url(image);
  const std::string alt = plain_text(image);
  // This comes before the scheme check, so an address with a video id becomes a thumbnail whatever
  // its scheme. The id is written unescaped, which works because is_video_id_char admits only
  // letters, digits, "_" and "-".
  if (const std::string_view id = youtube_id(url); !id.empty()) {
    out += "<img class=\"md-img md-yt-thumb\" src=\"https://img.youtube.com/vi/";
    (out += id) += "/mqdefault.jpg\" alt=\"";
    append_escaped(out, alt.empty() ? std::string_view("YouTube") : std::string_view(alt));
    (out += "\" data-yt-id=\"") += id;
    out += "\">";
    return;
  }
  const std::string_view src = js_trim(url);
  if (!allowed(src, {"http:", "https:", "data:image/"})) {
    append_escaped(out, alt);
    return;
  }
  out += "<img class=\"md-img\" src=\"";
  append_escaped(out, src);
  out += "\" alt=\"";
  append_escaped(out, alt);
  out += "\">";
}

// Called on both the enter and the exit event of a link. The answer depends on the address alone,
// so the opening and closing span tags always pair up.
bool link_passes(cmark_node* link) { return allowed(js_trim(cmark_node_get_url(link)), {"http:", "https:", "mailto:", "tel:"}); }

}  // namespace

void append_inline_children(NodeHtml& out, cmark_node* node) {
  std::string& html = out.html;
  cmark_iter* iter = cmark_iter_new(node);
  for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    cmark_node* n = cmark_iter_get_node(iter);
    if (n == node) continue;
    const bool enter = ev == CMARK_EVENT_ENTER;
    switch (cmark_node_get_type(n)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_SOFTBREAK: {
        // A run of text (cmark splits it at brackets, entities and line
        // breaks) is highlighted as a whole.
        std::string raw;
        cmark_node* last = n;
        // Gathers the siblings up to the first that is neither text nor soft break, so a highlight
        // that cmark split over several nodes is still found.
        for (cmark_node* t = n; t != nullptr; t = cmark_node_next(t)) {
          const cmark_node_type type = cmark_node_get_type(t);
          if (type == CMARK_NODE_TEXT) raw += cmark_node_get_literal(t);
          else if (type == CMARK_NODE_SOFTBREAK) raw += '\n';
          else break;
          last = t;
        }
        const auto start = static_cast<std::uint32_t>(html.size());
        append_highlighted(html, raw);
        // The range covers the whole run as written, with entities and mark tags included, not
        // just the part around "[[".
        if (raw.find("[[") != std::string::npos) out.anchor_text.push_back({start, static_cast<std::uint32_t>(html.size())});
        // Continues after the last node of the run; otherwise the nodes gathered above would be
        // visited again and their text written twice.
        cmark_iter_reset(iter, last, CMARK_EVENT_ENTER);
        break;
      }
      case CMARK_NODE_LINEBREAK: html += "<br>"; break;
      case CMARK_NODE_CODE:
        html += "<code>";
        append_escaped(html, cmark_node_get_literal(n));
        html += "</code>";
        break;
      case CMARK_NODE_HTML_INLINE:
      case CMARK_NODE_HTML_BLOCK:
      case CMARK_NODE_CODE_BLOCK: append_escaped(html, cmark_node_get_literal(n)); break;
      case CMARK_NODE_EMPH: html += enter ? "<em>" : "</em>"; break;
      case CMARK_NODE_STRONG: html += enter ? "<strong>" : "</strong>"; break;
      case CMARK_NODE_LINK:
        // A refused link writes no tags, but the walk still goes on to its children, so its text
        // stays visible.
        if (!link_passes(n)) break;
        if (enter) {
          html += "<span class=\"md-link\" data-href=\"";
          append_escaped(html, js_trim(cmark_node_get_url(n)));
          html += "\" title=\"Ctrl/\xE2\x8C\x98+click to open\">";
        } else {
          html += "</span>";
        }
        break;
      case CMARK_NODE_IMAGE:
        append_image(html, n);
        // Jumps past the image's exit event, since its children have already gone into the alt
        // text.
        cmark_iter_reset(iter, n, CMARK_EVENT_EXIT);
        break;
      default:
        if (is_strikethrough(n)) html += enter ? "<del>" : "</del>";
        break;
    }
  }
  cmark_iter_free(iter);
}

}  // namespace quillora::engine
