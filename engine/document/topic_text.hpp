#pragma once
// A node's topic as spans of the body: the block's source text with the
// backslashes of escaped "[", "]", "(", ")" and "!" left out and white space
// trimmed at both ends; for a section heading its leading "#" marks go too,
// and in a list item's paragraph the writer's escapes of block markers.
// An escaped backslash ("\\") stays as written and escapes nothing after it,
// so that writing a topic back and reading it again changes nothing.

#include <string_view>
#include <vector>

#include "document/mind_tree.hpp"

namespace quillora::engine {

/// Where a topic is read from: a section's heading (its "#" marks go), a
/// heading or a paragraph in a list item, or the paragraph after a task
/// marker that cmark took. A list item's paragraph also loses the backslash
/// the writer puts before a line that would otherwise start a block
/// (topic_escapes.hpp); the first line after a task marker never has one.
enum class TopicSource { Section, ItemHeading, ItemParagraph, TaskItemParagraph };

/// Appends the spans of the topic taken from `slice` to `out`.
void append_topic_spans(std::string_view body, Span slice, TopicSource source, std::vector<Span>& out);

/// When the topic in `spans[first..]` opens with a task marker ("[", one of
/// " xX/?!-", "]", then spaces or tabs), cuts it off (and the white space after
/// it) and returns its state; otherwise returns None and leaves the spans.
TaskState cut_task_marker(std::string_view body, std::vector<Span>& spans, std::size_t first);

}  // namespace quillora::engine
