#pragma once
// Whether the pages get WebKit's developer tools (the inspector and its
// context-menu entry). The configuration leaves them unset, which means: off
// in the program as shipped, on where the program is developed or driven.

namespace quillora {

/// True in the test build and in a run started with --automation.
constexpr bool developer_tools_enabled(bool test_build, bool automation) { return test_build || automation; }

}  // namespace quillora
