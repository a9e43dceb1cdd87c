#pragma once
// A restart closes every window, but only once every page has agreed: each
// page saves or asks its user first. A window that agrees stays until all
// have agreed; then all close together and the program starts again. One
// page whose user keeps its window calls the restart off, and no window
// closes: the answers of the other pages that are still on their way are
// then void.

#include <set>
#include <string>
#include <vector>

namespace quillora {

class RestartVote {
 public:
  enum class Outcome {
    Pending,    // still waiting for some windows
    AllAgreed,  // close every window and restart
    Cancelled,  // a window stays: no restart, no window closes
  };

  /// Starts a vote among the open windows `labels` (a new vote replaces an old one).
  Outcome start(const std::vector<std::string>& labels);
  bool active() const { return active_; }

  /// The page of `label` agreed to close (or has no say: it takes no close
  /// requests or never answered).
  Outcome agree(const std::string& label);
  /// The user of `label` keeps the window open.
  Outcome decline(const std::string& label);
  /// The window `label` went away during the vote.
  Outcome gone(const std::string& label);

  /// True (once) when an answer to close `label` belongs to a restart that
  /// was called off, so it must not close the window.
  bool void_answer(const std::string& label);

 private:
  Outcome settle();

  bool active_ = false;
  std::set<std::string> waiting_;  // asked, not yet agreed
  std::set<std::string> void_;     // asked during a vote called off, answer still to come
};

}  // namespace quillora
