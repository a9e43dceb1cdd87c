#pragma once
// Single-use tickets for a file's bytes. A read the page asked for through
// the bridge (and that passed the bridge's permission and path checks) keeps
// its bytes here under an unguessable name; the page then fetches them once
// from its own URL scheme, and WebKit hands them over without the page's
// thread decoding one huge message. A write works the other way: the ticket
// holds the checked target, and the page sends the bytes to its address.
// Only the window that asked gets a ticket, only once, and only for a short
// while.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

/// The path of a read ticket's address on the application's own scheme:
/// this prefix followed by the ticket's name.
inline constexpr std::string_view kTicketPathPrefix = "/.read/";
/// The same for a write ticket, whose address takes the bytes to write.
inline constexpr std::string_view kWriteTicketPathPrefix = "/.write/";

/// The ticket name a URL path names: 32 lowercase hex digits after `prefix`;
/// nothing for any other path.
std::optional<std::string> ticket_from_url_path(std::string_view url_path, std::string_view prefix = kTicketPathPrefix);

/// 128 random bits from the system's secure source, as 32 lowercase hex digits.
std::string random_ticket_name();

/// Tickets, each holding a `Payload` for the window that asked for it.
template <class Payload>
class TicketBook {
 public:
  using Clock = std::chrono::steady_clock;
  /// How long a ticket waits for its fetch.
  static constexpr std::chrono::seconds kLifetime{60};
  /// The most tickets kept at once; a new one past this ends the oldest.
  static constexpr std::size_t kMaxKept = 16;

  explicit TicketBook(std::function<std::string()> names = random_ticket_name) : names_(std::move(names)) {}

  /// Keeps `payload` for the window `owner`; the ticket's name.
  std::string issue(const std::string& owner, Payload payload, Clock::time_point now = Clock::now()) {
    std::lock_guard lock(mutex_);
    drop_expired(now);
    while (kept_.size() >= kMaxKept) {
      auto oldest = kept_.begin();
      for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.order < oldest->second.order) oldest = it;
      }
      kept_.erase(oldest);
    }
    std::string name = names_();
    kept_.insert_or_assign(name, Ticket{owner, std::move(payload), now, next_order_++});
    return name;
  }

  /// The payload of ticket `name` when the window `owner` holds it and it has
  /// not expired. Any attempt ends the ticket, so a name that reached
  /// another window or a second fetch gets nothing.
  std::optional<Payload> take(std::string_view name, std::string_view owner, Clock::time_point now = Clock::now()) {
    std::lock_guard lock(mutex_);
    drop_expired(now);
    auto it = kept_.find(name);
    if (it == kept_.end()) return std::nullopt;
    Ticket ticket = std::move(it->second);
    kept_.erase(it);
    if (ticket.owner != owner) return std::nullopt;
    return std::move(ticket.payload);
  }

  /// Ends the tickets of the window `owner` (its page was replaced or closed).
  void forget(std::string_view owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(kept_, [owner](const auto& entry) { return entry.second.owner == owner; });
  }

  /// The number of tickets kept.
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
  }

 private:
  struct Ticket {
    std::string owner;
    Payload payload;
    Clock::time_point issued;
    std::uint64_t order;
  };
  void drop_expired(Clock::time_point now) {
    std::erase_if(kept_, [now](const auto& entry) { return now - entry.second.issued >= kLifetime; });
  }

  std::function<std::string()> names_;
  mutable std::mutex mutex_;
  std::map<std::string, Ticket, std::less<>> kept_;
  std::uint64_t next_order_ = 0;
};

/// Reads waiting for their fetch: the bytes of the file as read.
using FileTickets = TicketBook<std::string>;

}  // namespace quillora
