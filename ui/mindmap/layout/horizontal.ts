// The left, right and both-sides layouts: children stand beside their parent,
// each subtree in its own horizontal band (slot), edges attached at the nodes'
// branch lines (the centre of a circular node, the bottom of an underlined one).
import type { MindNode } from '../../document/types';
import { emitLayout } from './emit';
import { resolveOptions, type ResolvedOptions } from './options';
import { computeSlots, type Slots } from './slots';
import type { LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, visibleTree, type VisibleTree } from './visibleTree';

/** Slots of a sideways layout, and each node's branch offset (its branch line's distance below its centre). */
export interface SidewaysSlots extends Slots {
  offset: Float64Array;
}

/** Placed nodes: left edges, vertical centres and sides (+1 right of the parent, −1 left), with working rows. */
export interface SidewaysPlacement {
  x: Float64Array;
  y: Float64Array;
  side: Int8Array;
  line: Float64Array;
  stackTop: Float64Array;
}

/**
 * Lays the tree out sideways: "side" splits the root's children over both
 * sides, "left" puts them left, anything else right. Records of `previous`
 * that still hold are kept (see `emitLayout`).
 */
export function layoutHorizontal(
  root: MindNode,
  direction: string,
  sizes: NodeSizeMap = NO_SIZES,
  options: LayoutOptions = {},
  previous?: MindLayout,
): MindLayout {
  const tree = visibleTree(root, sizes);
  const placed = placeHorizontal(tree, direction, resolveOptions(options));
  return emitLayout(tree, placed.x, placed.y, placed.side, 'sideways', previous);
}

/** The places of a sideways layout of the whole tree (see `layoutHorizontal`). */
export function placeHorizontal(tree: VisibleTree, direction: string, options: ResolvedOptions): SidewaysPlacement {
  return placeSideways(tree, 0, direction, options, sidewaysSlots(tree, options, 0), newPlacement(tree));
}

/** Empty rows for `placeSideways`, one entry per node of the tree. */
export function newPlacement(tree: VisibleTree): SidewaysPlacement {
  const n = tree.end.length;
  const row = () => new Float64Array(n);
  return { x: row(), y: row(), side: new Int8Array(n), line: row(), stackTop: row() };
}

/** Branch offsets and slots of every node but the root, a node's depth counted from `baseDepth`. */
export function sidewaysSlots(tree: VisibleTree, options: ResolvedOptions, baseDepth: number): SidewaysSlots {
  const { depth, heights } = tree;
  const n = depth.length;
  // The branch line lies one branch offset below the centre: 0 when circular, half the height otherwise.
  const offset = new Float64Array(n);
  const boxFromLine = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    offset[i] = depth[i]! - baseDepth + 1 <= options.circularDepth ? 0 : heights[i]! / 2;
    boxFromLine[i] = -offset[i]! - heights[i]! / 2;
  }
  return { ...computeSlots(tree, heights, boxFromLine, options.vGap, 1), offset };
}

/** Places the subtree under index `top` as a sideways layout of its own, its root's box centred on x = 0. */
export function placeSideways(
  tree: VisibleTree,
  top: number,
  direction: string,
  options: ResolvedOptions,
  slots: SidewaysSlots,
  placed: SidewaysPlacement,
): SidewaysPlacement {
  const { end, widths } = tree;
  const { hGap } = options;
  const { x, y, side, line, stackTop } = placed;
  const place = (c: number, slotTop: number, s: 1 | -1, attachX: number) => {
    line[c] = slotTop + slots.anchor[c]!;
    stackTop[c] = slotTop + slots.stack[c]!;
    side[c] = s;
    x[c] = s > 0 ? attachX + hGap : attachX - hGap - widths[c]!;
  };
  const last = end[top]!;

  // The root's children: one group per side, each stacked and centred on y = 0.
  const both = direction === 'side';
  const single: 1 | -1 = direction === 'left' ? -1 : 1;
  const groupSide = (k: number): 1 | -1 => (both ? (k % 2 === 0 ? 1 : -1) : single);
  const rootWidth = widths[top]!;
  x[top] = -rootWidth / 2;
  side[top] = 1;
  let rightTop = 0;
  let leftTop = 0;
  for (let c = top + 1, k = 0; c < last; c = end[c]!, k++) {
    if (groupSide(k) > 0) rightTop -= slots.size[c]! / 2;
    else leftTop -= slots.size[c]! / 2;
  }
  let firstLine = 0;
  let lastLine = 0;
  for (let c = top + 1, k = 0; c < last; c = end[c]!, k++) {
    const s = groupSide(k);
    if (s > 0) {
      place(c, rightTop, s, rootWidth / 2);
      rightTop += slots.size[c]!;
    } else {
      place(c, leftTop, s, -rootWidth / 2);
      leftTop += slots.size[c]!;
    }
    if (c === top + 1) firstLine = line[c]!;
    lastLine = line[c]!;
  }
  line[top] = both ? 0 : (firstLine + lastLine) / 2;

  // Everyone else: children stacked in order from the top of their parent's stack, on the parent's side.
  for (let i = top + 1; i < last; i++) {
    let slotTop = stackTop[i]!;
    const s: 1 | -1 = side[i]! > 0 ? 1 : -1;
    const attachX = s > 0 ? x[i]! + widths[i]! : x[i]!;
    for (let c = i + 1; c < end[i]!; c = end[c]!) {
      place(c, slotTop, s, attachX);
      slotTop += slots.size[c]!;
    }
  }
  for (let i = top; i < last; i++) y[i] = line[i]! - slots.offset[i]!;
  return placed;
}
