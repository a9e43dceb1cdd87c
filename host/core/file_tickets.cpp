/*
 * Makes the random names that tickets are kept under and recognises them in URL paths. Both
 * functions keep to 32 lowercase hex digits, so a name made here passes the parser unchanged.
 */
#include "core/file_tickets.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace quillora {

std::optional<std::string> ticket_from_url_path(std::string_view url_path, std::string_view prefix) {
  if (url_path.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view name = url_path.substr(prefix.size());
  if (name.size() != 32) return std::nullopt;
  const bool hex = std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  if (!hex) return std::nullopt;
  return std::string(name);
}

std::string random_ticket_name() {
  std::array<unsigned char, 16> bits{};
  std::size_t got = 0;
  while (got < bits.size()) {
    // getrandom may return fewer bytes than asked, so each round requests only the rest.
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
    // High half first: byte 0x0a gives "0a", so 16 bytes make exactly 32 digits.
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name;
}

}  // namespace quillora
