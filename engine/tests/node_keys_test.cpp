/*
 * Builds small trees by hand and checks that siblings with equal segments get distinct keys.
 */
#include <gtest/gtest.h>

#include "document/node_keys.hpp"

namespace quillora::engine {
namespace {

// root with children whose topics are segments; child 3 has two children.
WriterTree tree_of(std::vector<std::string_view> segments, std::vector<std::vector<std::uint32_t>> children) {
  WriterTree t;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    WriterNode n;
    n.topic = segments[i];
    // Must be read before the append below, as it marks where this node's run starts: the root
    // gets 0 with five children, node 3 gets 5 with one.
    n.children_first = static_cast<std::uint32_t>(t.children.size());
    n.children_count = static_cast<std::uint32_t>(children[i].size());
    t.children.insert(t.children.end(), children[i].begin(), children[i].end());
    t.nodes.push_back(n);
  }
  return t;
}

TEST(NodeKeys, NumbersRepeatedSegmentsAmongSiblingsOnly) {
  const WriterTree t = tree_of({"", "list:0:a", "heading:2:a", "list:0:a", "list:0:b", "list:0:a", "list:0:a"},
                               {{1, 2, 3, 4, 5}, {}, {}, {6}, {}, {}, {}});
  // Node 5 is the third "list:0:a" under the root, hence 2; node 6 has another parent and starts
  // at 0.
  EXPECT_EQ(segment_repeats(t), (std::vector<std::uint32_t>{0, 0, 0, 1, 0, 2, 0}));
  const std::vector<std::string> keys = node_keys(t);
  EXPECT_EQ(keys[0], "ROOT");
  EXPECT_EQ(keys[1], "ROOTlist:0:a");
  EXPECT_EQ(keys[2], "ROOTheading:2:a");
  EXPECT_EQ(keys[3], "ROOTlist:0:a#1");
  EXPECT_EQ(keys[5], "ROOTlist:0:a#2");
  // A key extends its parent's, so the parent's "#1" carries over.
  EXPECT_EQ(keys[6], "ROOTlist:0:a#1list:0:a");
}

}  // namespace
}  // namespace quillora::engine
