#pragma once
// Which events each window's page listens to. Pages register their
// listeners with the host, so the host knows whether a window is ready for an
// event (the file to open, the close request) or whether it must wait.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace quillora {

/// True for event names the bridge carries: letters, digits, "-", "/", ":" and "_", not empty.
bool valid_event_name(std::string_view name);

class EventRegistry {
 public:
  void listen(const std::string& label, const std::string& event, std::int64_t id);
  void unlisten(const std::string& label, const std::string& event, std::int64_t id);
  /// True when the page of the window `label` has a listener for `event`.
  bool listens(const std::string& label, const std::string& event) const;
  /// Drops every listener of a window whose page went away (closed, reloaded, crashed).
  void forget(const std::string& label);

 private:
  std::map<std::string, std::map<std::string, std::set<std::int64_t>>> listeners_;
};

}  // namespace quillora
