// The left, right and both-sides layouts: children stand beside their parent,
// each subtree in its own horizontal band (slot), edges attached at the nodes'
// branch lines (the centre of a circular node, the bottom of an underlined one).
import type { MindNode } from '../../document/types';
import { emitLayout } from './emit';
import { resolveOptions, type ResolvedOptions } from './options';
import { computeSlots } from './slots';
import type { LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, visibleTree, type VisibleTree } from './visibleTree';

/** Placed nodes: left edges, vertical centres and sides (+1 right of the parent, −1 left). */
export interface SidewaysPlacement {
  x: Float64Array;
  y: Float64Array;
  side: Int8Array;
}

/** Lays the tree out sideways: "side" splits the root's children over both sides, "left" puts them left, anything else right. */
export function layoutHorizontal(root: MindNode, direction: string, sizes: NodeSizeMap = NO_SIZES, options: LayoutOptions = {}): MindLayout {
  const tree = visibleTree(root, sizes);
  const placed = placeSideways(tree, direction, resolveOptions(options));
  return emitLayout(tree, placed.x, placed.y, placed.side, 'sideways');
}

/** Positions of every shown node of a sideways layout. */
export function placeSideways(tree: VisibleTree, direction: string, options: ResolvedOptions): SidewaysPlacement {
  const { depth, end, widths, heights } = tree;
  const { hGap, vGap, circularDepth } = options;
  const n = end.length;
  // A node's branch line lies one branch offset below its centre: 0 when circular, half its height otherwise.
  const offset = new Float64Array(n);
  const boxFromLine = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    offset[i] = depth[i]! + 1 <= circularDepth ? 0 : heights[i]! / 2;
    boxFromLine[i] = -offset[i]! - heights[i]! / 2;
  }
  const slots = computeSlots(tree, heights, boxFromLine, vGap, 1);

  const line = new Float64Array(n);
  const stackTop = new Float64Array(n);
  const x = new Float64Array(n);
  const y = new Float64Array(n);
  const side = new Int8Array(n);
  const place = (c: number, top: number, s: 1 | -1, attachX: number) => {
    line[c] = top + slots.anchor[c]!;
    stackTop[c] = top + slots.stack[c]!;
    side[c] = s;
    x[c] = s > 0 ? attachX + hGap : attachX - hGap - widths[c]!;
  };

  // The root's children: one group per side, each stacked and centred on y = 0.
  const both = direction === 'side';
  const single: 1 | -1 = direction === 'left' ? -1 : 1;
  const groupSide = (k: number): 1 | -1 => (both ? (k % 2 === 0 ? 1 : -1) : single);
  x[0] = -widths[0]! / 2;
  side[0] = 1;
  let rightTop = 0;
  let leftTop = 0;
  for (let c = 1, k = 0; c < n; c = end[c]!, k++) {
    if (groupSide(k) > 0) rightTop -= slots.size[c]! / 2;
    else leftTop -= slots.size[c]! / 2;
  }
  let firstLine = 0;
  let lastLine = 0;
  for (let c = 1, k = 0; c < n; c = end[c]!, k++) {
    const s = groupSide(k);
    if (s > 0) {
      place(c, rightTop, s, widths[0]! / 2);
      rightTop += slots.size[c]!;
    } else {
      place(c, leftTop, s, -widths[0]! / 2);
      leftTop += slots.size[c]!;
    }
    if (c === 1) firstLine = line[c]!;
    lastLine = line[c]!;
  }
  line[0] = both ? 0 : (firstLine + lastLine) / 2;

  // Everyone else: children stacked in order from the top of their parent's stack, on the parent's side.
  for (let i = 1; i < n; i++) {
    let top = stackTop[i]!;
    const s: 1 | -1 = side[i]! > 0 ? 1 : -1;
    const attachX = s > 0 ? x[i]! + widths[i]! : x[i]!;
    for (let c = i + 1; c < end[i]!; c = end[c]!) {
      place(c, top, s, attachX);
      top += slots.size[c]!;
    }
  }
  for (let i = 0; i < n; i++) y[i] = line[i]! - offset[i]!;
  return { x, y, side };
}
