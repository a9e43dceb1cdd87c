// The document engine on the command line:
//   quillora-engine tree FILE     the mind tree of a Markdown file, as an outline
//   quillora-engine write FILE    the file parsed and written back
// FILE "-" reads standard input.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "document/materialize.hpp"
#include "document/tree_outline.hpp"
#include "document/writer.hpp"

namespace {

std::string read_all(const char* path) {
  if (std::strcmp(path, "-") == 0) return {std::istreambuf_iterator<char>(std::cin), {}};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillora::engine;
  if (argc != 3 || (std::strcmp(argv[1], "tree") != 0 && std::strcmp(argv[1], "write") != 0)) {
    std::fprintf(stderr, "usage: quillora-engine tree|write FILE\n");
    return 2;
  }
  const std::string body = read_all(argv[2]);
  const OwnedTree tree = materialize(markdown_to_mind_tree(body), body, "Untitled");
  if (std::strcmp(argv[1], "tree") == 0) {
    std::cout << tree_outline(tree);
  } else {
    const WriterTree input = writer_input(tree);
    const WriteResult written = mind_tree_to_markdown(input, {});
    if (written.refused()) {
      std::fprintf(stderr, "the written text would take %llu bytes, over its limit of %llu\n",
                   static_cast<unsigned long long>(written.text_bytes), static_cast<unsigned long long>(written.limit_bytes));
      return 1;
    }
    std::cout << join_pieces(input, written);
  }
  return 0;
}
