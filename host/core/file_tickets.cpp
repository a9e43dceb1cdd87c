#include "core/file_tickets.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace quillora {

std::optional<std::string> ticket_from_url_path(std::string_view url_path) {
  if (url_path.substr(0, kTicketPathPrefix.size()) != kTicketPathPrefix) return std::nullopt;
  std::string_view name = url_path.substr(kTicketPathPrefix.size());
  if (name.size() != 32) return std::nullopt;
  const bool hex = std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  if (!hex) return std::nullopt;
  return std::string(name);
}

std::string random_ticket_name() {
  std::array<unsigned char, 16> bits{};
  std::size_t got = 0;
  while (got < bits.size()) {
    ssize_t n = ::getrandom(bits.data() + got, bits.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source for a file ticket");
    }
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (unsigned char b : bits) {
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name;
}

std::string FileTickets::issue(const std::string& owner, std::string bytes, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  drop_expired(now);
  while (kept_.size() >= kMaxKept) {
    auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                   [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    kept_.erase(oldest);
  }
  std::string name = names_();
  kept_.insert_or_assign(name, Ticket{owner, std::move(bytes), now, next_order_++});
  return name;
}

std::optional<std::string> FileTickets::take(std::string_view name, std::string_view owner, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  drop_expired(now);
  auto it = kept_.find(name);
  if (it == kept_.end()) return std::nullopt;
  Ticket ticket = std::move(it->second);
  kept_.erase(it);
  if (ticket.owner != owner) return std::nullopt;
  return std::move(ticket.bytes);
}

void FileTickets::forget(std::string_view owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(kept_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

std::size_t FileTickets::size() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

void FileTickets::drop_expired(Clock::time_point now) {
  std::erase_if(kept_, [now](const auto& entry) { return now - entry.second.issued >= kLifetime; });
}

}  // namespace quillora
