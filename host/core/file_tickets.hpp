#pragma once
// Single-use tickets for a file's bytes. A read the page asked for through
// the bridge (and that passed the bridge's permission and path checks) keeps
// its bytes here under an unguessable name; the page then fetches them once
// from its own URL scheme, and WebKit hands them over without the page's
// thread decoding one huge message. Only the window that asked gets them,
// only once, and only for a short while.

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

/// The path of a ticket's address on the application's own scheme: this
/// prefix followed by the ticket's name.
inline constexpr std::string_view kTicketPathPrefix = "/.read/";

/// The ticket name a URL path names: 32 lowercase hex digits after
/// `kTicketPathPrefix`; nothing for any other path.
std::optional<std::string> ticket_from_url_path(std::string_view url_path);

/// 128 random bits from the system's secure source, as 32 lowercase hex digits.
std::string random_ticket_name();

class FileTickets {
 public:
  using Clock = std::chrono::steady_clock;
  /// How long a ticket waits for its fetch.
  static constexpr std::chrono::seconds kLifetime{60};
  /// The most tickets kept at once; a new one past this ends the oldest.
  static constexpr std::size_t kMaxKept = 16;

  explicit FileTickets(std::function<std::string()> names = random_ticket_name) : names_(std::move(names)) {}

  /// Keeps `bytes` for the window `owner`; the ticket's name.
  std::string issue(const std::string& owner, std::string bytes, Clock::time_point now = Clock::now());

  /// The bytes of ticket `name` when the window `owner` holds it and it has
  /// not expired. Any attempt ends the ticket, so a name that reached
  /// another window or a second fetch gets nothing.
  std::optional<std::string> take(std::string_view name, std::string_view owner, Clock::time_point now = Clock::now());

  /// Ends the tickets of the window `owner` (its page was replaced or closed).
  void forget(std::string_view owner);

  /// The number of tickets kept.
  std::size_t size() const;

 private:
  struct Ticket {
    std::string owner;
    std::string bytes;
    Clock::time_point issued;
    std::uint64_t order;
  };
  void drop_expired(Clock::time_point now);

  std::function<std::string()> names_;
  mutable std::mutex mutex_;
  std::map<std::string, Ticket, std::less<>> kept_;
  std::uint64_t next_order_ = 0;
};

}  // namespace quillora
