#pragma once
// A readable outline of a mind tree, one node per line, for tests and the
// command-line tool: kind, level, task, line, topic and content (escaped).

#include <string>

#include "document/materialize.hpp"

namespace quillora::engine {

std::string tree_outline(const OwnedTree& tree);

}  // namespace quillora::engine
