#pragma once
// Files dragged from the desktop onto a window reach its page as a list of
// paths, through the events "drag-enter" {paths, position}, "drag-over"
// {position}, "drag-drop" {paths, position} and "drag-leave" {}. Drags that
// start inside the page stay the page's own.

#include <webkit2/webkit2.h>

namespace quillora {

class Shell;

void route_file_drops(Shell& shell, WebKitWebView* view);

}  // namespace quillora
