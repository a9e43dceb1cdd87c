/*
 * A bump allocator behind cmark's memory interface. Each allocation carries its size in a header
 * just before it, which is how realloc knows how much to copy. Freeing does nothing; the blocks
 * are rewound when the scope depth falls back to zero. Arena and depth are per thread, so a scope
 * covers only the thread that opened it.
 */
#include "document/scratch_memory.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quillora::engine {
namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = 16;           // holds the allocation's size
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kKept = 8 * 1024 * 1024;  // blocks kept for reuse after a scope

struct Arena {
  struct Block {
    std::unique_ptr<char[]> data;
    std::size_t size;
  };
  std::vector<Block> blocks;
  std::size_t current = 0;  // block in use
  std::size_t used = 0;     // bytes used in it
  char* last = nullptr;     // the latest allocation, which may grow in place
  int depth = 0;

  void* take(std::size_t n) {
    // Rounds up to a multiple of 16 and adds the header: 20 bytes need 16 + 32 = 48.
    const std::size_t need = kHeader + ((n + kAlign - 1) & ~(kAlign - 1));
    while (current < blocks.size() && used + need > blocks[current].size) ++current, used = 0;
    if (current == blocks.size()) {
      const std::size_t size = need > kBlock ? need : kBlock;
      blocks.push_back({std::unique_ptr<char[]>(new char[size]), size});
      used = 0;
    }
    char* p = blocks[current].data.get() + used;
    used += need;
    std::memcpy(p, &n, sizeof n);
    last = p + kHeader;
    return last;
  }

  static std::size_t size_of(void* p) {
    std::size_t n;
    std::memcpy(&n, static_cast<char*>(p) - kHeader, sizeof n);
    return n;
  }

  void reset() {
    std::size_t total = 0, keep = 0;
    while (keep < blocks.size() && total + blocks[keep].size <= kKept) total += blocks[keep++].size;
    // The first block stays even when it alone exceeds the limit, so the next scope starts with
    // memory at hand.
    blocks.resize(keep == 0 && !blocks.empty() ? 1 : keep);
    current = used = 0;
    last = nullptr;
  }
};

thread_local Arena arena;

void* scratch_calloc(std::size_t count, std::size_t size) {
  const std::size_t n = count * size;
  void* p = arena.take(n);
  std::memset(p, 0, n);
  return p;
}

void* scratch_realloc(void* p, std::size_t n) {
  if (p == nullptr) return arena.take(n);
  const std::size_t old = Arena::size_of(p);
  // A shrink leaves the recorded size alone, so growing back up to it later costs nothing.
  if (n <= old) return p;
  const std::size_t old_need = kHeader + ((old + kAlign - 1) & ~(kAlign - 1));
  const std::size_t new_need = kHeader + ((n + kAlign - 1) & ~(kAlign - 1));
  Arena::Block& b = arena.blocks[arena.current];
  // The latest allocation ends where the used part of the current block ends, so it can grow
  // without overwriting a neighbour. Growing 20 bytes to 40 raises its need from 48 to 64.
  if (p == arena.last && arena.used - old_need + new_need <= b.size) {  // grow the latest in place
    arena.used += new_need - old_need;
    std::memcpy(static_cast<char*>(p) - kHeader, &n, sizeof n);
    return p;
  }
  void* q = arena.take(n);
  std::memcpy(q, p, old);
  return q;
}

void scratch_free(void*) {}

cmark_mem scratch = {scratch_calloc, scratch_realloc, scratch_free};

}  // namespace

ScratchScope::ScratchScope() { ++arena.depth; }

ScratchScope::~ScratchScope() {
  if (--arena.depth == 0) arena.reset();
}

cmark_mem* scratch_allocator() { return &scratch; }

}  // namespace quillora::engine
