// hostcmd: runs one application command through the host's dispatcher,
// without a display.
//
//   hostcmd <command> [<arguments as a JSON object>]
//
// Prints the JSON result on standard output and exits 0, or prints the
// failure text on standard error and exits 1.

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>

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

  PendingFile pending;
  bool ok = false;
  nlohmann::json outcome;
  std::atomic<bool> finished{false};
  int exit_code = 1;
  {
    LoopExecutor executor;
    HostState host{pending, executor};
    auto reply = std::make_shared<Reply>([&](bool success, nlohmann::json value) {
      ok = success;
      outcome = std::move(value);
      finished = true;
      executor.wake();
    });
    Request request{argv[1], args, "main", reply};
    if (!command_dispatcher(request, host)) reply->reject(command_not_found_text(argv[1]));
    executor.run_until([&] { return finished.load(); });
    executor.end();
    // Tasks queued for the main thread before the answer still run, as the
    // event loop would run them.
    executor.run_until([] { return true; });
  }
  if (ok) {
    std::cout << outcome.dump() << "\n";
    exit_code = 0;
  } else {
    std::cerr << outcome.get<std::string>() << "\n";
  }
  return exit_code;
}
