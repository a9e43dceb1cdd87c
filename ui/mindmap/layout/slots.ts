// Slots: the band each subtree owns across the direction it grows in (height
// in the side layouts, width top-down). A slot is the larger of the node's own
// size plus the gap and the extent of the node's box together with its
// children's stacked slots; that extent is centred in the slot, so no box
// reaches past its own slot and sibling subtrees never cover each other.
import type { VisibleTree } from './visibleTree';

/** Per node: slot size, the node's anchor from the slot's start, and the children's stack start. */
export interface Slots {
  size: Float64Array;
  anchor: Float64Array;
  stack: Float64Array;
}

/**
 * Slots bottom-up along one axis, for the nodes from index `first` on.
 * `extent` is each node's size on that axis and `boxFromAnchor` where its box
 * begins relative to its anchor (the point its edges attach to). A parent's
 * anchor is the mean of its first and last child's; a leaf's box is centred in
 * its slot.
 */
export function computeSlots(tree: VisibleTree, extent: Float64Array, boxFromAnchor: Float64Array, gap: number, first: number): Slots {
  const { end } = tree;
  const n = end.length;
  const size = new Float64Array(n);
  const anchor = new Float64Array(n);
  const stack = new Float64Array(n);
  for (let i = n - 1; i >= first; i--) {
    const own = extent[i]!;
    if (end[i] === i + 1) {
      const s = Math.max(own + gap, own);
      size[i] = s;
      anchor[i] = (s - own) / 2 - boxFromAnchor[i]!;
      continue;
    }
    let sum = 0;
    let firstAnchor = 0;
    let lastAnchor = 0;
    for (let c = i + 1; c < end[i]!; c = end[c]!) {
      if (c === i + 1) firstAnchor = anchor[c]!;
      lastAnchor = sum + anchor[c]!;
      sum += size[c]!;
    }
    const mid = (firstAnchor + lastAnchor) / 2;
    const boxStart = mid + boxFromAnchor[i]!;
    const from = Math.min(0, boxStart);
    const union = Math.max(sum, boxStart + own) - from;
    const s = Math.max(own + gap, union);
    size[i] = s;
    stack[i] = (s - union) / 2 - from;
    anchor[i] = stack[i]! + mid;
  }
  return { size, anchor, stack };
}
