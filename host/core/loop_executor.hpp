#pragma once
// An executor without a display: worker threads for background work, and a
// task queue that the owning thread drains while it waits. Used by the
// command-line driver and by tests.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/executor.hpp"

namespace quillora {

class LoopExecutor : public Executor {
 public:
  ~LoopExecutor() override {
    for (auto& t : workers_) t.join();
  }

  void run_background(std::function<void()> task) override {
    workers_.emplace_back([this, task = std::move(task)] {
      task();
      wake();
    });
  }

  bool post_main(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex_);
      if (ended_) return false;
      queue_.push_back(std::move(task));
    }
    cv_.notify_all();
    return true;
  }

  /// Runs queued main-thread tasks until `done()` holds and the queue is empty.
  void run_until(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    while (true) {
      while (!queue_.empty()) {
        auto task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
        lock.lock();
      }
      if (done()) return;
      cv_.wait(lock);
    }
  }

  /// Refuses further main-thread tasks, as an event loop that has ended does.
  void end() {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }

  /// Wakes `run_until` to test its condition again.
  void wake() {
    { std::lock_guard lock(mutex_); }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  bool ended_ = false;
};

}  // namespace quillora
