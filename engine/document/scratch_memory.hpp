#pragma once
// Scratch memory for cmark: bump allocation from growing blocks, nothing
// freed until the outermost scope ends. A parse makes thousands of small
// allocations that all die together; this spares their malloc and free.

#include <cmark-gfm.h>

namespace quillora::engine {

/// While a scope lives, `scratch_allocator()` may be used; when the
/// outermost one ends, all its memory is reused. Nothing allocated from it
/// may outlive that scope.
class ScratchScope {
 public:
  ScratchScope();
  ~ScratchScope();
  ScratchScope(const ScratchScope&) = delete;
  ScratchScope& operator=(const ScratchScope&) = delete;
};

cmark_mem* scratch_allocator();

}  // namespace quillora::engine
