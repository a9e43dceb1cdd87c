/*
 * Tracks listener ids by window label, then event name; adding creates the nested entries and
 * removing prunes them, so a key's presence alone answers listens.
 */
#include "core/events.hpp"

#include <cctype>

namespace quillora {

bool valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // A plain char may be negative for bytes above 127, which std::isalnum must not be given.
    auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '-' || c == '/' || c == ':' || c == '_')) return false;
  }
  return true;
}

void EventRegistry::listen(const std::string& label, const std::string& event, std::int64_t id) {
  listeners_[label][event].insert(id);
}

void EventRegistry::unlisten(const std::string& label, const std::string& event, std::int64_t id) {
  auto window = listeners_.find(label);
  if (window == listeners_.end()) return;
  auto ids = window->second.find(event);
  if (ids == window->second.end()) return;
  ids->second.erase(id);
  // Drop the emptied set, then the emptied window: listens counts the event key without looking
  // inside its set.
  if (ids->second.empty()) window->second.erase(ids);
  if (window->second.empty()) listeners_.erase(window);
}

bool EventRegistry::listens(const std::string& label, const std::string& event) const {
  auto window = listeners_.find(label);
  return window != listeners_.end() && window->second.count(event) > 0;
}

void EventRegistry::forget(const std::string& label) { listeners_.erase(label); }

}  // namespace quillora
