#pragma once
// Handing addresses and files to the desktop's default applications.

#include <gtk/gtk.h>

#include <string>

#include "core/result.hpp"

namespace quillora {

/// Opens `uri` with the system's handler for its scheme (a browser, a mail
/// program, another application). The caller has checked that it may.
Status open_uri_with_system(const std::string& uri, GtkWindow* parent);

/// Opens an absolute local path with its default application.
Status open_path_with_system(const std::string& path, GtkWindow* parent);

}  // namespace quillora
