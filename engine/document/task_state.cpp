/*
 * Maps task marker characters to states, and states to the marker and name. Reading accepts more
 * than writing gives: "x" and "X" both read as Done, which goes out as "x".
 */
#include "document/mind_tree.hpp"

namespace quillora::engine {

TaskState task_state_from_char(char32_t marker) {
  switch (marker) {
    case U' ': return TaskState::Todo;
    case U'x': case U'X': return TaskState::Done;
    case U'-': return TaskState::Cancelled;
    case U'/': return TaskState::Doing;
    case U'?': return TaskState::Review;
    case U'!': return TaskState::Important;
    // cut_task_marker relies on None here to leave text such as "[a] b" uncut.
    default: return TaskState::None;
  }
}

char task_char_from_state(TaskState state) {
  switch (state) {
    case TaskState::Done: return 'x';
    case TaskState::Cancelled: return '-';
    case TaskState::Doing: return '/';
    case TaskState::Review: return '?';
    case TaskState::Important: return '!';
    default: return ' ';
  }
}

std::string_view task_state_name(TaskState state) {
  switch (state) {
    case TaskState::Todo: return "todo";
    case TaskState::Done: return "done";
    case TaskState::Cancelled: return "cancelled";
    case TaskState::Doing: return "doing";
    case TaskState::Review: return "review";
    case TaskState::Important: return "important";
    default: return "";
  }
}

}  // namespace quillora::engine
