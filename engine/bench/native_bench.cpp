// The native engine's speed on Markdown files: median milliseconds of the
// parse to a mind tree, the HTML of all topics, and the write-back.
// Usage: quillora-engine-bench FILE... ; prints one JSON line per file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/materialize.hpp"
#include "document/node_html.hpp"
#include "document/writer.hpp"

namespace {

using namespace quillora::engine;

double median_ms(int runs, const std::function<void()>& work) {
  work();  // warm up
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string body = s.str();
    std::size_t nodes = 0;
    const double parse = median_ms(21, [&] { nodes = markdown_to_mind_tree(body).nodes.size(); });
    const OwnedTree tree = materialize(markdown_to_mind_tree(body), body, "Untitled");
    std::size_t html_bytes = 0;
    const double html = median_ms(11, [&] {
      for (const OwnedNode& n : tree.nodes) html_bytes += topic_to_html(n.topic).html.size();
    });
    const WriterTree input = writer_input(tree);
    const double write = median_ms(11, [&] { html_bytes += join_pieces(input, mind_tree_to_markdown(input, {})).size(); });
    std::printf("{\"file\":\"%s\",\"bytes\":%zu,\"nodes\":%zu,\"parseMs\":%.3f,\"topicHtmlMs\":%.3f,\"writeMs\":%.3f}\n", argv[i],
                body.size(), nodes, parse, html, write);
  }
  return 0;
}
