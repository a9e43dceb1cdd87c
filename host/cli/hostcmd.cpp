// hostcmd: runs one application command through the host's dispatcher,
// without a display.
//
//   hostcmd <command> [<arguments as a JSON object>]
//
// Prints the JSON result on standard output and exits 0, or prints the
// failure text on standard error and exits 1. SIGTERM, SIGINT or SIGHUP end
// it as they end the program: a running conversion gets a few seconds, then
// its child is stopped, and the exit status is 128 + the signal's number.

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "core/conversion.hpp"
#include "core/dispatcher.hpp"
#include "core/loop_executor.hpp"

int main(int argc, char** argv) {
  using namespace quillora;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: hostcmd <command> [<arguments as a JSON object>]\n";
    return 2;
  }
  nlohmann::json args = nlohmann::json::object();
  if (argc == 3) {
    args = nlohmann::json::parse(argv[2], nullptr, false);
    if (args.is_discarded()) {
      std::cerr << "hostcmd: the arguments are not valid JSON\n";
      return 2;
    }
  }

  // The stop signals are taken by one thread of ours; every thread started
  // later inherits the mask, and children start with it cleared.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stop_signals, sig);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  PendingFile pending;
  bool ok = false;
  nlohmann::json outcome;
  std::atomic<bool> finished{false};
  std::atomic<int> stopped_by{0};
  std::atomic<bool> closing{false};
  int exit_code = 1;
  {
    LoopExecutor executor;
    std::thread stopper([&] {
      int sig = 0;
      if (sigwait(&stop_signals, &sig) != 0 || closing) return;
      end_conversions(kConversionGrace);
      stopped_by = sig;
      executor.wake();
    });
    HostState host{pending, executor};
    auto reply = std::make_shared<Reply>([&](bool success, nlohmann::json value) {
      ok = success;
      outcome = std::move(value);
      finished = true;
      executor.wake();
    });
    Request request{argv[1], args, "main", reply};
    if (!command_dispatcher(request, host)) reply->reject(command_not_found_text(argv[1]));
    executor.run_until([&] { return finished.load() || stopped_by.load() != 0; });
    // Wakes the stopper if it still waits, so that it ends before what it uses.
    closing = true;
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    executor.end();
    // Tasks queued for the main thread before the answer still run, as the
    // event loop would run them.
    executor.run_until([] { return true; });
  }
  if (!finished) {
    std::cerr << "hostcmd: stopped before the command answered\n";
  } else if (ok) {
    std::cout << outcome.dump() << "\n";
    exit_code = 0;
  } else {
    std::cerr << outcome.get<std::string>() << "\n";
  }
  if (int sig = stopped_by.load()) return 128 + sig;
  return exit_code;
}
