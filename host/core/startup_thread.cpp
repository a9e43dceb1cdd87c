/*
 * Passes the work to a new thread through a job on the caller's stack, which stays valid because
 * the caller joins before it returns.
 */
#include "core/startup_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace quillora {
namespace {

struct ThreadJob {
  const std::function<void()>* work;
  std::string error;
};

// An exception leaving a thread's main function would end the program, so each is turned into text
// here.
void* thread_main(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  try {
    (*job->work)();
  } catch (const std::exception& e) {
    job->error = e.what();
    // An empty text would look like success.
    if (job->error.empty()) job->error = "unknown error";
  } catch (...) {
    job->error = "unknown error";
  }
  return nullptr;
}

}  // namespace

ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  ThreadOutcome out;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  ThreadJob job{&work, {}};
  // The pthread calls return their error instead of setting errno, so `rc` keeps the first
  // failure.
  if (rc == 0) rc = pthread_create(&thread, &attr, &thread_main, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    out.error = std::strerror(rc);
    return out;
  }
  pthread_join(thread, nullptr);
  out.started = true;
  out.error = std::move(job.error);
  return out;
}

}  // namespace quillora
