/*
 * Keeps window geometry in memory between one read and any number of writes. The constructor fills
 * the map from the file, restore and remember work on that map alone, and save writes it out, so a
 * change lasts only if save follows. Both lookups pass the label through map_window_state_label,
 * so windows whose labels map to one key overwrite each other's entry.
 */
#include "core/window_state.hpp"

#include <nlohmann/json.hpp>

#include "core/file_io.hpp"
#include "core/prefs.hpp"

namespace quillora {
namespace {

constexpr const char* kStateFile = "window-state.json";
constexpr int kMaxExtent = 32767;  // X11's window size limit

// Positions may be negative, but a size must be at least 1.
bool sensible(const WindowGeometry& g) {
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  return in(g.width, 1, kMaxExtent) && in(g.height, 1, kMaxExtent) && in(g.x, -kMaxExtent, kMaxExtent) &&
         in(g.y, -kMaxExtent, kMaxExtent);
}

std::optional<int> int_field(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  // Read wide and range-checked before narrowing, so 4294967297 is refused instead of wrapping to
  // 1.
  auto v = it->get<long long>();
  if (v < -kMaxExtent || v > kMaxExtent) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

bool remembers_window(std::string_view label) { return label != "pdf-export"; }

std::optional<std::filesystem::path> window_state_path() {
  auto folder = preference_folder();
  if (!folder) return std::nullopt;
  return *folder / kStateFile;
}

WindowStateStore::WindowStateStore(std::filesystem::path file) : file_(std::move(file)) {
  auto text = read_regular_file(file_, 1 << 20);
  if (text.ok()) entries_ = parse(text.value());
}

std::optional<WindowGeometry> WindowStateStore::restore(std::string_view label) const {
  // Needed here too, because parse keeps whatever keys the file holds, even one for a label that
  // is not remembered.
  if (!remembers_window(label)) return std::nullopt;
  auto it = entries_.find(map_window_state_label(label));
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool WindowStateStore::remember(std::string_view label, const WindowGeometry& geometry) {
  // Has to come before the lookup below, which inserts an empty slot for a new key that save would
  // then write out.
  if (!remembers_window(label) || !sensible(geometry)) return false;
  auto& slot = entries_[map_window_state_label(label)];
  // A new slot has width 0, which sensible refuses, so a key's first geometry always counts as a
  // change.
  if (slot == geometry) return false;
  slot = geometry;
  return true;
}

Status WindowStateStore::save() const {
  // The write needs its folder to exist, so a failure here is returned without touching the file.
  if (auto made = make_folder(file_.parent_path(), true); !made.ok()) return made;
  return write_file_atomically(file_, serialize(entries_));
}

std::string WindowStateStore::serialize(const std::map<std::string, WindowGeometry>& entries) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, g] : entries) {
    doc[key] = {{"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}, {"maximized", g.maximized}};
  }
  return doc.dump(2) + "\n";
}

std::map<std::string, WindowGeometry> WindowStateStore::parse(std::string_view text) {
  std::map<std::string, WindowGeometry> out;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  // Also catches text that is not JSON, as the discarded value is no object.
  if (!doc.is_object()) return out;
  for (const auto& [key, entry] : doc.items()) {
    if (!entry.is_object()) continue;
    auto x = int_field(entry, "x"), y = int_field(entry, "y");
    auto w = int_field(entry, "width"), h = int_field(entry, "height");
    if (!x || !y || !w || !h) continue;
    auto max = entry.find("maximized");
    // A missing or non-boolean "maximized" counts as false and does not cost the entry its size
    // and position.
    WindowGeometry g{*x, *y, *w, *h, max != entry.end() && max->is_boolean() && max->get<bool>()};
    if (sensible(g)) out[key] = g;
  }
  return out;
}

}  // namespace quillora
