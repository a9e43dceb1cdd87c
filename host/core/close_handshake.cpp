/*
 * Tracks at most one close request per window label, each with its own ticket. A request stays
 * pending until its timer runs out, it is forgotten, or the page no longer listens; holding it
 * only disarms the timer.
 */
#include "core/close_handshake.hpp"

namespace quillora {

CloseHandshake::Decision CloseHandshake::request(const std::string& label, bool page_listens) {
  if (!page_listens) {
    pending_.erase(label);
    return {Step::CloseNow};
  }
  auto it = pending_.find(label);
  if (it != pending_.end() && !it->second.held) return {Step::Wait, it->second.ticket};
  // No request out, or the page held the window open before: ask again.
  Pending& p = pending_[label];
  // A fresh ticket makes older timers harmless: once ticket 1 was held and 2 issued, timed_out for
  // 1 returns false.
  p.ticket = next_ticket_++;
  p.held = false;
  return {Step::AskPage, p.ticket};
}

bool CloseHandshake::keep_open(const std::string& label) {
  auto it = pending_.find(label);
  if (it == pending_.end()) return false;
  it->second.held = true;
  return true;
}

bool CloseHandshake::timed_out(const std::string& label, std::uint64_t ticket) {
  auto it = pending_.find(label);
  if (it == pending_.end() || it->second.ticket != ticket || it->second.held) return false;
  pending_.erase(it);
  return true;
}

void CloseHandshake::forget(const std::string& label) { pending_.erase(label); }

}  // namespace quillora
