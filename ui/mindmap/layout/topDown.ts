// The top-down tree: children in a row below their parent, each subtree in its
// own vertical band (slot), rows top-aligned per parent.
import type { MindNode } from '../../document/types';
import { emitLayout } from './emit';
import { resolveOptions, type ResolvedOptions } from './options';
import { computeSlots } from './slots';
import type { LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, visibleTree, type VisibleTree } from './visibleTree';

/** Lays the tree out downwards from the root, whose top is at y = 0; records of `previous` that still hold are kept. */
export function layoutTopDown(root: MindNode, sizes: NodeSizeMap = NO_SIZES, options: LayoutOptions = {}, previous?: MindLayout): MindLayout {
  const tree = visibleTree(root, sizes);
  const { x, y } = placeTopDown(tree, resolveOptions(options));
  return emitLayout(tree, x, y, null, 'down', previous);
}

/** The places of a top-down layout: each node's left edge and vertical centre. */
export function placeTopDown(tree: VisibleTree, options: ResolvedOptions): { x: Float64Array; y: Float64Array } {
  const { end, widths, heights } = tree;
  const { hGap, vGap } = options;
  const n = end.length;
  const boxFromCentre = widths.map((w) => -w / 2);
  const slots = computeSlots(tree, widths, boxFromCentre, vGap, 0);

  const left = new Float64Array(n);
  const top = new Float64Array(n);
  const x = new Float64Array(n);
  const y = new Float64Array(n);
  left[0] = -slots.size[0]! / 2;
  for (let i = 0; i < n; i++) {
    let childLeft = left[i]! + slots.stack[i]!;
    const childTop = top[i]! + heights[i]! + hGap;
    for (let c = i + 1; c < end[i]!; c = end[c]!) {
      left[c] = childLeft;
      top[c] = childTop;
      childLeft += slots.size[c]!;
    }
    x[i] = left[i]! + slots.anchor[i]! - widths[i]! / 2;
    y[i] = top[i]! + heights[i]! / 2;
  }
  return { x, y };
}
