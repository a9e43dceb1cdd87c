#pragma once
// Lets WebDriver drive the program (started with --automation only).

#include <webkit2/webkit2.h>

namespace quillora {

class Shell;

void enable_automation(Shell& shell, WebKitWebContext* context);

}  // namespace quillora
