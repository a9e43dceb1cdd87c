#pragma once
// The host's executor on GLib: background work on worker threads that the
// program waits for when it ends, main-thread tasks through the main context.

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/executor.hpp"

namespace quillora {

class GtkExecutor : public Executor {
 public:
  ~GtkExecutor() override { wait_for_workers(); }

  void run_background(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex_);
      ++active_;
    }
    std::thread([this, task = std::move(task)] {
      task();
      std::lock_guard lock(mutex_);
      if (--active_ == 0) idle_.notify_all();
    }).detach();
  }

  bool post_main(std::function<void()> task) override {
    if (ended_) return false;
    auto* boxed = new std::function<void()>(std::move(task));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    return true;
  }

  /// Marks the event loop as ended and waits for running work to finish, so
  /// that no conversion is cut off half-written and no child is left unreaped.
  void wait_for_workers() {
    ended_ = true;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return active_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int active_ = 0;
  std::atomic<bool> ended_{false};
};

}  // namespace quillora
