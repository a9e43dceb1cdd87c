#include "document/markdown.hpp"

#include <cstring>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <node.h>
#include <parser.h>

namespace quillora::engine {
namespace {

struct Extensions {
  cmark_syntax_extension* table;
  cmark_syntax_extension* strikethrough;
  cmark_syntax_extension* autolink;
  cmark_syntax_extension* tasklist;
};

const Extensions& extensions() {
  static const Extensions ext = [] {
    cmark_gfm_core_extensions_ensure_registered();
    return Extensions{cmark_find_syntax_extension("table"), cmark_find_syntax_extension("strikethrough"),
                      cmark_find_syntax_extension("autolink"), cmark_find_syntax_extension("tasklist")};
  }();
  return ext;
}

bool has_type_string(cmark_node* node, const char* name) {
  const char* type = cmark_node_get_type_string(node);
  return type != nullptr && std::strcmp(type, name) == 0;
}

// Empties the text of the paragraphs and headings cmark has closed, so that
// finishing the parse has no inlines to parse. Open blocks keep theirs: cmark
// still reads link reference definitions off them when it closes them.
void drop_inline_text(cmark_parser* parser) {
  cmark_node* node = parser->root;
  while (node != nullptr) {
    const auto type = static_cast<cmark_node_type>(node->type);
    if ((type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING) && !(node->flags & CMARK_NODE__OPEN)) {
      cmark_strbuf_clear(&node->content);
    }
    if (node->first_child != nullptr) {
      node = node->first_child;
      continue;
    }
    while (node != nullptr && node->next == nullptr) node = node->parent;
    if (node != nullptr) node = node->next;
  }
}

}  // namespace

MarkdownDocument::MarkdownDocument(std::string_view text, Detail detail, int options) {
  const Extensions& ext = extensions();
  cmark_parser* parser = cmark_parser_new_with_mem(CMARK_OPT_SOURCEPOS | CMARK_OPT_FOOTNOTES | options, scratch_allocator());
  // Strikethrough and autolinks are inline syntax: the block structure is the same without them.
  for (cmark_syntax_extension* e : {ext.table, ext.strikethrough, ext.autolink, ext.tasklist}) {
    if (detail == Detail::Full || e == ext.table || e == ext.tasklist) cmark_parser_attach_syntax_extension(parser, e);
  }
  cmark_parser_feed(parser, text.data(), text.size());
  if (detail == Detail::Blocks) drop_inline_text(parser);
  root_ = cmark_parser_finish(parser);
  // The parser and the nodes go with the scratch memory: nothing to free.
}

std::string render_html(cmark_node* root, int options) {
  const Extensions& ext = extensions();
  cmark_mem* mem = cmark_node_mem(root);
  cmark_llist* list = nullptr;
  for (cmark_syntax_extension* e : {ext.table, ext.strikethrough, ext.autolink, ext.tasklist}) {
    list = cmark_llist_append(mem, list, e);
  }
  char* html = cmark_render_html_with_mem(root, options, list, mem);
  std::string out(html);
  mem->free(html);
  cmark_llist_free(mem, list);
  return out;
}

bool is_table(cmark_node* node) { return has_type_string(node, "table"); }
bool is_table_row(cmark_node* node) { return has_type_string(node, "table_row"); }
bool is_strikethrough(cmark_node* node) { return has_type_string(node, "strikethrough"); }
bool is_task_item(cmark_node* node) {
  return cmark_node_get_type(node) == CMARK_NODE_ITEM && has_type_string(node, "tasklist");
}

}  // namespace quillora::engine
