// The shown part of a mind tree as flat pre-order arrays, so every layout
// walks it with loops (top-down in index order, bottom-up in reverse) and a
// tree thousands of levels deep costs no stack.
import type { MindNode } from '../../document/types';
import type { NodeSize, NodeSizeMap } from './types';

/** Box of a node without a usable measured size. */
export const DEFAULT_WIDTH = 120;
export const DEFAULT_HEIGHT = 38;

const NO_CHILDREN: readonly MindNode[] = [];

/** The sizes of a caller that passes none: every node at the default size. */
export const NO_SIZES: NodeSizeMap = new Map();

/** The shown nodes in pre-order; node i's subtree is the index range [i, end[i]). */
export interface VisibleTree {
  nodes: MindNode[];
  /** Index of the parent; −1 for the root at index 0. */
  parent: Int32Array;
  depth: Int32Array;
  /** One past the last index of the node's subtree. */
  end: Int32Array;
  /** Position of the node's branch among the root's children; −1 for the root. */
  branch: Int32Array;
  widths: Float64Array;
  heights: Float64Array;
}

/** The children a layout gives room to: none when the node is folded (`expanded` exactly false). */
function visibleChildren(node: MindNode): readonly MindNode[] {
  if (node.expanded === false) return NO_CHILDREN;
  return Array.isArray(node.children) ? node.children : NO_CHILDREN;
}

/** True when the node has children, shown or not. */
export function hasAnyChildren(node: MindNode): boolean {
  return Array.isArray(node.children) && node.children.length > 0;
}

/** The shown subtree under `root`, with each node's box from `sizes`. */
export function visibleTree(root: MindNode, sizes: NodeSizeMap): VisibleTree {
  const nodes: MindNode[] = [];
  const parents: number[] = [];
  const pending: MindNode[] = [root];
  const pendingParent: number[] = [-1];
  while (pending.length > 0) {
    const node = pending.pop()!;
    const index = nodes.length;
    nodes.push(node);
    parents.push(pendingParent.pop()!);
    const children = visibleChildren(node);
    for (let k = children.length - 1; k >= 0; k--) {
      pending.push(children[k]!);
      pendingParent.push(index);
    }
  }
  const n = nodes.length;
  const parent = Int32Array.from(parents);
  const depth = new Int32Array(n);
  const branch = new Int32Array(n);
  const end = new Int32Array(n);
  const widths = new Float64Array(n);
  const heights = new Float64Array(n);
  branch[0] = -1;
  let rootChild = 0;
  for (let i = 0; i < n; i++) {
    const p = parent[i]!;
    if (p >= 0) {
      depth[i] = depth[p]! + 1;
      branch[i] = p === 0 ? rootChild++ : branch[p]!;
    }
    const size = sizes.get(nodes[i]!.id);
    widths[i] = widthOf(size);
    heights[i] = heightOf(size);
  }
  // Subtree sizes bottom-up: each node adds its own to its parent's.
  const count = new Int32Array(n).fill(1);
  for (let i = n - 1; i > 0; i--) {
    const p = parent[i]!;
    count[p] = count[p]! + count[i]!;
  }
  for (let i = 0; i < n; i++) end[i] = i + count[i]!;
  return { nodes, parent, depth, end, branch, widths, heights };
}

/** A measured width, or the default when it is missing or not a finite number ≥ 0. */
function widthOf(size: NodeSize | undefined): number {
  const width = size?.width;
  return usable(width) ? width : DEFAULT_WIDTH;
}

/** A measured height, or the default when it is missing or not a finite number ≥ 0. */
function heightOf(size: NodeSize | undefined): number {
  const height = size?.height;
  return usable(height) ? height : DEFAULT_HEIGHT;
}

function usable(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0;
}
