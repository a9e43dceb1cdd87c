#pragma once
// The two window preferences the host keeps as small files, because they are
// needed before any window (and with it local storage) exists.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace quillora {

/// The per-user preference folder, "<data folder>/com.vardin.quillora", or
/// nothing when no home folder can be determined.
std::optional<std::filesystem::path> preference_folder();

std::optional<std::filesystem::path> window_geometry_pref_path();
std::optional<std::filesystem::path> window_material_pref_path();

/// True when the remember-geometry marker exists (its content is never read).
bool window_geometry_enabled();
/// The stored material ("acrylic", "tabbed", "mica", "blur") or "".
std::string window_material();

Status set_remember_window_geometry(bool enabled);
Status set_window_material(std::string_view material);

/// The same, on a given path; nothing stands for "no preference folder".
bool window_geometry_enabled_at(const std::optional<std::filesystem::path>& path);
std::string window_material_at(const std::optional<std::filesystem::path>& path);
Status set_remember_window_geometry_at(const std::optional<std::filesystem::path>& path, bool enabled);
Status set_window_material_at(const std::optional<std::filesystem::path>& path, std::string_view material);

/// The window-state key of a window label: "secondary" for every "win-…".
std::string map_window_state_label(std::string_view label);

/// Trims Unicode white space at both ends of UTF-8 text.
std::string trim_unicode_space(std::string_view text);

/// Describes an operating-system error as "<description> (os error N)".
std::string os_error_text(int err);

}  // namespace quillora
