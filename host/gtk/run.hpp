#pragma once

namespace quillora {

/// Assembles the host, builds the windows and runs the event loop.
int run(int argc, char** argv);

}  // namespace quillora
