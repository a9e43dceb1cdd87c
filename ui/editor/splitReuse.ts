// Incremental reparses of long Markdown documents. The Markdown parser
// takes the unchanged nodes of an earlier tree one reuse at a time, and
// within one reuse it takes no grouping node larger than a quarter of the
// text before the reuse began; the reuse that starts at the top of the
// document therefore takes every top-level block before an edit one by one
// (7,000 of them in the middle of a 2 MB outline), and the tree is balanced
// again over all of them on every keystroke. Handing the parser the same
// earlier tree cut into pieces at doubling distances from the start lets
// each piece take whole groups, so a keystroke reuses a few hundred nodes
// instead. The tree that comes out is the same: the pieces only say where
// the earlier tree may be reused, and every piece lies inside a range the
// editor already found unchanged.
import { Parser, TreeFragment, type Input, type PartialParse } from '@lezer/common';

/** Where the first piece ends; later pieces end at twice the previous end. */
export const FIRST_PIECE_END = 4096;

/**
 * `fragments` with each one cut at the positions FIRST_PIECE_END · 2^k that
 * fall inside it. The cut ends are marked open, as the ends of a changed
 * range are, so the parser reuses up to them as carefully as it does there.
 */
export function splitFragments(fragments: readonly TreeFragment[], firstEnd = FIRST_PIECE_END): TreeFragment[] {
  const pieces: TreeFragment[] = [];
  for (const fragment of fragments) {
    let cut = firstEnd;
    while (cut <= fragment.from) cut *= 2;
    if (cut >= fragment.to) {
      pieces.push(fragment);
      continue;
    }
    let from = fragment.from;
    let openStart = fragment.openStart;
    for (; cut < fragment.to; cut *= 2) {
      pieces.push(new TreeFragment(from, cut, fragment.tree, fragment.offset, openStart, true));
      from = cut;
      openStart = true;
    }
    pieces.push(new TreeFragment(from, fragment.to, fragment.tree, fragment.offset, true, fragment.openEnd));
  }
  return pieces;
}

/** A parser that runs `inner` with its earlier trees handed over in pieces (see `splitFragments`). */
export class SplitReuseParser extends Parser {
  constructor(readonly inner: Parser) {
    super();
  }
  createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): PartialParse {
    return this.inner.startParse(input, splitFragments(fragments), ranges);
  }
}
