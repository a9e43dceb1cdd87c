#pragma once
// Remembered window geometry: size, position and the maximized state, kept
// per window key in one small JSON file in the preference folder. Every
// "win-…" window shares the key "secondary"; "pdf-export" is never kept.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace quillora {

struct WindowGeometry {
  int x = 0, y = 0;
  int width = 0, height = 0;  // the size when not maximized
  bool maximized = false;
  bool operator==(const WindowGeometry&) const = default;
};

/// False for the labels whose geometry is never saved or restored.
bool remembers_window(std::string_view label);

/// The geometry file's path in the preference folder, or nothing without one.
std::optional<std::filesystem::path> window_state_path();

class WindowStateStore {
 public:
  /// Reads the file; a missing or unreadable file, or entries that make no
  /// sense (sizes outside 1..32767), count as nothing remembered.
  explicit WindowStateStore(std::filesystem::path file);

  /// The remembered geometry for the window `label`, if any.
  std::optional<WindowGeometry> restore(std::string_view label) const;

  /// Notes the geometry of the window `label`; false when the label is never
  /// remembered, the geometry is not sensible, or nothing changed.
  bool remember(std::string_view label, const WindowGeometry& geometry);

  /// Writes the file (replacing it whole).
  Status save() const;

  /// The file's text form, and back; unknown or broken entries are dropped.
  static std::string serialize(const std::map<std::string, WindowGeometry>& entries);
  static std::map<std::string, WindowGeometry> parse(std::string_view text);

 private:
  std::filesystem::path file_;
  std::map<std::string, WindowGeometry> entries_;
};

}  // namespace quillora
