// Building the output records from placed pre-order arrays.
import type { MindNode } from '../../document/types';
import type { AttachSide, LayoutEdge, LayoutNode, MindLayout } from './types';
import { earlierPlaces } from './earlier';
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

/**
 * Finds a node of an earlier layout made by `emitLayout` (nodes in pre-order,
 * the edge into node i at i - 1) by its tree node (see `earlierPlaces`).
 */
function earlierNodes(previous: MindLayout): (node: MindNode, index: number) => number {
  return earlierPlaces(previous.nodes, (laidOut) => laidOut.obj);
}

/** True when `before` holds exactly what `layoutNode` would make of these values. */
function nodeHolds(
  before: LayoutNode,
  node: MindNode,
  x: number,
  y: number,
  depth: number,
  parentId: string | null,
  side: 1 | -1,
  childSide: LayoutNode['childSide'],
  branchIndex: number,
): boolean {
  const hasChildren = hasAnyChildren(node);
  return (
    before.id === node.id &&
    before.x === x &&
    before.y === y &&
    before.depth === depth &&
    before.parentId === parentId &&
    before.side === side &&
    before.childSide === childSide &&
    before.branchIndex === branchIndex &&
    before.meta === node.metadata &&
    before.hasChildren === hasChildren &&
    before.collapsed === (hasChildren && node.expanded === false)
  );
}

/** True when `before` holds exactly what `layoutEdge` would make of these values. */
function edgeHolds(
  before: LayoutEdge | undefined,
  source: string,
  target: string,
  side: 1 | -1,
  sourceSide: AttachSide,
  targetSide: AttachSide,
  branchIndex: number,
): boolean {
  return (
    before !== undefined &&
    before.kind === undefined &&
    before.source === source &&
    before.target === target &&
    before.side === side &&
    before.sourceSide === sourceSide &&
    before.targetSide === targetSide &&
    before.branchIndex === branchIndex
  );
}

/**
 * The records of a placed tree, in pre-order; `side` null means +1
 * everywhere. Node and edge records of `previous` (an earlier layout made
 * here) that still hold are handed out again, so a map that changed in one
 * place keeps the rest of its records.
 */
export function emitLayout(
  tree: VisibleTree,
  x: Float64Array,
  y: Float64Array,
  side: Int8Array | null,
  style: EdgeStyle,
  previous?: MindLayout,
): MindLayout {
  return stepsToEnd(emitLayoutSteps(tree, x, y, side, style, previous));
}

/** Nodes `emitLayoutSteps` makes records of between two pauses. */
export const EMIT_STEP = 5000;

/** `emitLayout` with a pause every `EMIT_STEP` nodes, each yield the share done (0 to 1). */
export function* emitLayoutSteps(
  tree: VisibleTree,
  x: Float64Array,
  y: Float64Array,
  side: Int8Array | null,
  style: EdgeStyle,
  previous?: MindLayout,
): Generator<number, MindLayout> {
  const { nodes: treeNodes, parent, depth, branch } = tree;
  const n = treeNodes.length;
  const nodes: LayoutNode[] = new Array(n);
  const edges: LayoutEdge[] = new Array(n - 1);
  // A tree parsed anew has no node of the last one: then nothing is looked for.
  const earlier = previous !== undefined && previous.nodes[0]?.obj === treeNodes[0] ? earlierNodes(previous) : null;
  for (let i = 0; i < n; i++) {
    if (i > 0 && i % EMIT_STEP === 0) yield i / n;
    const node = treeNodes[i]!;
    const s: 1 | -1 = side === null || side[i]! > 0 ? 1 : -1;
    const p = parent[i]!;
    const parentId = p < 0 ? null : treeNodes[p]!.id;
    const childSide = style === 'down' ? 'B' : s > 0 ? 'R' : 'L';
    const k = earlier ? earlier(node, i) : -1;
    const before = k >= 0 ? previous!.nodes[k]! : undefined;
    nodes[i] =
      before !== undefined && nodeHolds(before, node, x[i]!, y[i]!, depth[i]!, parentId, s, childSide, branch[i]!)
        ? before
        : layoutNode(node, x[i]!, y[i]!, depth[i]!, parentId, s, childSide, branch[i]!);
    if (parentId === null) continue;
    const sourceSide: AttachSide = style === 'sideways' ? (s > 0 ? 'R' : 'L') : style === 'down' ? 'B' : 'C';
    const targetSide: AttachSide = style === 'sideways' ? (s > 0 ? 'L' : 'R') : style === 'down' ? 'T' : 'C';
    const edgeBefore = k > 0 ? previous!.edges[k - 1] : undefined;
    edges[i - 1] = edgeHolds(edgeBefore, parentId, node.id, s, sourceSide, targetSide, branch[i]!)
      ? edgeBefore!
      : layoutEdge(parentId, node.id, s, sourceSide, targetSide, branch[i]!);
  }
  return { nodes, edges };
}

/** Runs layout steps to their end at once; gives what they give. */
export function stepsToEnd<T>(steps: Generator<number, T>): T {
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}
