#pragma once
// Runs one piece of start-up work on a thread with a stack of a given size,
// waiting for it to finish.

#include <cstddef>
#include <functional>
#include <string>

#include "core/result.hpp"

namespace quillora {

inline constexpr std::size_t kStartupStackBytes = 8u * 1024u * 1024u;

/// Runs `work` on a new thread with `stack_bytes` of stack and joins it.
/// Fails with the system's reason when the thread cannot be created, and
/// with the exception's text when `work` throws.
struct ThreadOutcome {
  bool started = false;
  std::string error;  // why the thread did not start, or what `work` threw
};
ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace quillora
