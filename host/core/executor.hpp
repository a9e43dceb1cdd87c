#pragma once
// Where the host runs work: the main (interface) thread, or a worker thread
// for slow work so that no window freezes while it runs.

#include <functional>

namespace quillora {

class Executor {
 public:
  virtual ~Executor() = default;
  /// Runs `task` on a worker thread.
  virtual void run_background(std::function<void()> task) = 0;
  /// Queues `task` on the main thread; false when the event loop has ended.
  virtual bool post_main(std::function<void()> task) = 0;
};

}  // namespace quillora
