// Crafted input nested thousands deep must not overflow the stack anywhere:
// the tests run the engine on a thread with a small stack.

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "document/materialize.hpp"
#include "document/node_keys.hpp"
#include "document/writer.hpp"

namespace quillora::engine {
namespace {

// Runs `work` on a thread whose stack holds 256 KiB.
void on_small_stack(std::function<void()> work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

std::string repeat(std::string_view unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

TEST(DeepNesting, ParsesTwentyThousandItemsOnOneLine) {
  constexpr int kDepth = 20000;
  const std::string body = repeat("- ", kDepth) + "x\n";
  on_small_stack([&] {
    const MindTree tree = markdown_to_mind_tree(body);
    ASSERT_EQ(tree.nodes.size(), static_cast<std::size_t>(kDepth) + 1);
    // The deepest item was made first and carries the text.
    EXPECT_EQ(topic_text(tree, 1, body), "x");
    EXPECT_EQ(tree.nodes[1].parent, 2);
    EXPECT_EQ(tree.nodes[kDepth].parent, 0);
  });
}

TEST(DeepNesting, WritesAndKeysFiveThousandLevels) {
  // Written back, level d takes 2d spaces: the text grows with the square of the depth.
  constexpr int kDepth = 5000;
  const std::string body = repeat("-\t", kDepth) + "x\n";
  on_small_stack([&] {
    const OwnedTree owned = materialize(markdown_to_mind_tree(body), body, "T");
    const WriterTree input = writer_input(owned);
    const std::string text = join_pieces(input, mind_tree_to_markdown(input, {3, 2}));
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kDepth) * (kDepth - 1) + 4 * kDepth);
    EXPECT_EQ(materialize(markdown_to_mind_tree(text), text, "T").nodes.size(), owned.nodes.size());
    // Segments here are the bare topics: " " for every level above the text.
    EXPECT_EQ(node_keys(input)[1], "ROOT" + std::string(kDepth - 1, ' ') + "x");
  });
}

TEST(DeepNesting, ParsesDeepQuotesAndEmphasis) {
  const std::string body = repeat(">", 20000) + " a\n\n" + repeat("*", 20000) + "b" + repeat("*", 20000) + "\n";
  on_small_stack([&] {
    const MindTree tree = markdown_to_mind_tree(body);
    EXPECT_EQ(tree.nodes.size(), 1u);
    EXPECT_EQ(content_text(tree, 0, body), body.substr(0, body.size() - 1));
  });
}

}  // namespace
}  // namespace quillora::engine
