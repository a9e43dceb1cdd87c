#pragma once
// Closing a window without losing work: the close button does not close a
// window whose page takes close requests. The page is asked first; it saves,
// asks the user, then closes the window itself, or says it stays open. A page
// that never answers loses its say after a bounded wait.

#include <cstdint>
#include <map>
#include <string>

namespace quillora {

/// The event a page receives when its window's close button is pressed.
inline constexpr const char* kCloseRequestedEvent = "close-requested";
/// How long a page may take to answer a close request (close or keep open).
inline constexpr unsigned kCloseAnswerTimeoutMs = 5000;

class CloseHandshake {
 public:
  enum class Step {
    CloseNow,  // close the window at once
    AskPage,   // send the close request to the page and start the timer for `ticket`
    Wait,      // a request is already out; nothing to do
  };
  struct Decision {
    Step step;
    std::uint64_t ticket = 0;
  };

  /// The window `label` was asked to close; `page_listens` tells whether its
  /// page takes close requests.
  Decision request(const std::string& label, bool page_listens);

  /// The page keeps its window open for now (it asks the user, or the user
  /// said no): the pending timer no longer closes it. False when no request was out.
  bool keep_open(const std::string& label);

  /// The timer of `ticket` ran out: true when the page never answered and the
  /// window must close now.
  bool timed_out(const std::string& label, std::uint64_t ticket);

  /// The window is closing or gone: any request for it is over.
  void forget(const std::string& label);

 private:
  struct Pending {
    std::uint64_t ticket = 0;
    bool held = false;
  };
  std::map<std::string, Pending> pending_;
  std::uint64_t next_ticket_ = 1;
};

}  // namespace quillora
