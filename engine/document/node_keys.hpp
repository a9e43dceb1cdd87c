#pragma once
// Node keys: a node's identity across parses is its parent's key followed by
// its segment (kind, level and topic without a trailing anchor), and "#n"
// for the n-th earlier sibling with the same segment. The caller builds the
// segments (it owns the anchor rules); this numbers the repeats.

#include <cstdint>
#include <string>
#include <vector>

#include "document/writer.hpp"

namespace quillora::engine {

/// For every node of `tree` (whose topics hold the nodes' segments), the
/// number of earlier siblings with the same segment.
std::vector<std::uint32_t> segment_repeats(const WriterTree& tree);

/// The keys of all nodes of `tree` (segments in the topics), by node id.
std::vector<std::string> node_keys(const WriterTree& tree);

}  // namespace quillora::engine
