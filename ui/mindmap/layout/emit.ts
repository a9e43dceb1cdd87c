// Building the output records from placed pre-order arrays.
import type { MindNode } from '../../document/types';
import type { AttachSide, LayoutEdge, LayoutNode, MindLayout } from './types';
import { hasAnyChildren, type VisibleTree } from './visibleTree';

/** How a family of layouts marks sides: sideways (L/R by side), downwards (B/T) or centre to centre. */
export type EdgeStyle = 'sideways' | 'down' | 'centre';

/** The output record of one node. */
export function layoutNode(
  node: MindNode,
  x: number,
  y: number,
  depth: number,
  parentId: string | null,
  side: 1 | -1,
  childSide: LayoutNode['childSide'],
  branchIndex: number,
): LayoutNode {
  const hasChildren = hasAnyChildren(node);
  return {
    id: node.id,
    x,
    y,
    depth,
    obj: node,
    meta: node.metadata,
    parentId,
    hasChildren,
    collapsed: hasChildren && node.expanded === false,
    side,
    childSide,
    branchIndex,
  };
}

/** The output record of the edge from `source` to `target`. */
export function layoutEdge(
  source: string,
  target: string,
  side: 1 | -1,
  sourceSide: AttachSide,
  targetSide: AttachSide,
  branchIndex: number,
): LayoutEdge {
  return { id: `${source}->${target}`, source, target, side, sourceSide, targetSide, branchIndex };
}

/** The edge between two sideways-placed nodes: from the parent's facing edge to the child's near one. */
export function sidewaysEdge(source: string, target: string, side: 1 | -1, branchIndex: number): LayoutEdge {
  return side > 0
    ? layoutEdge(source, target, side, 'R', 'L', branchIndex)
    : layoutEdge(source, target, side, 'L', 'R', branchIndex);
}

/** The records of a placed tree, in pre-order; `side` null means +1 everywhere. */
export function emitLayout(tree: VisibleTree, x: Float64Array, y: Float64Array, side: Int8Array | null, style: EdgeStyle): MindLayout {
  const { nodes: treeNodes, parent, depth, branch } = tree;
  const n = treeNodes.length;
  const nodes: LayoutNode[] = new Array(n);
  const edges: LayoutEdge[] = new Array(n - 1);
  for (let i = 0; i < n; i++) {
    const node = treeNodes[i]!;
    const s: 1 | -1 = side === null || side[i]! > 0 ? 1 : -1;
    const p = parent[i]!;
    const parentId = p < 0 ? null : treeNodes[p]!.id;
    const childSide = style === 'down' ? 'B' : s > 0 ? 'R' : 'L';
    nodes[i] = layoutNode(node, x[i]!, y[i]!, depth[i]!, parentId, s, childSide, branch[i]!);
    if (parentId === null) continue;
    edges[i - 1] =
      style === 'sideways'
        ? sidewaysEdge(parentId, node.id, s, branch[i]!)
        : style === 'down'
          ? layoutEdge(parentId, node.id, s, 'B', 'T', branch[i]!)
          : layoutEdge(parentId, node.id, s, 'C', 'C', branch[i]!);
  }
  return { nodes, edges };
}
