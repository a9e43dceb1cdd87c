/*
 * A vote is the set of labels still owing an answer: `start` fills it, `agree` and `gone` shrink
 * it, and `settle` ends it once empty. `decline` ends it at once and moves the labels left into
 * `void_`, where `void_answer` uses up each one.
 */
#include "core/restart_vote.hpp"

namespace quillora {

// Without labels the vote ends at once as AllAgreed.
RestartVote::Outcome RestartVote::start(const std::vector<std::string>& labels) {
  active_ = true;
  waiting_ = std::set<std::string>(labels.begin(), labels.end());
  void_.clear();
  return settle();
}

RestartVote::Outcome RestartVote::agree(const std::string& label) {
  if (!active_) return Outcome::Pending;
  waiting_.erase(label);
  return settle();
}

RestartVote::Outcome RestartVote::decline(const std::string& label) {
  if (!active_) {
    void_.erase(label);
    return Outcome::Pending;
  }
  // The decliner has answered, so it must not be among the void ones.
  waiting_.erase(label);
  void_ = waiting_;
  waiting_.clear();
  active_ = false;
  return Outcome::Cancelled;
}

RestartVote::Outcome RestartVote::gone(const std::string& label) {
  void_.erase(label);
  if (!active_) return Outcome::Pending;
  waiting_.erase(label);
  return settle();
}

bool RestartVote::void_answer(const std::string& label) { return !active_ && void_.erase(label) > 0; }

RestartVote::Outcome RestartVote::settle() {
  if (!waiting_.empty()) return Outcome::Pending;
  active_ = false;
  return Outcome::AllAgreed;
}

}  // namespace quillora
