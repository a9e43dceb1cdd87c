// Arrow keys on the map: which node the selection moves to, by the tree for
// left and right and by the drawn places for up and down.
import type { MindNode } from '../../document';
import { isStructuredDirection } from '../directions';

export type NavDirection = 'up' | 'down' | 'left' | 'right';

/** What navigation reads of a node record: its place (left edge, vertical centre), its size once known, its side. */
export interface NavRecord {
  id: string;
  position: { x: number; y: number };
  measured?: { width?: number; height?: number };
  data: { side: 1 | -1 };
}

interface Listed {
  node: MindNode;
  depth: number;
  parent: MindNode;
}

/** Nodes closer than this vertically count as level with each other. */
const LEVEL_SLACK = 0.5;

function visibleChildren(node: MindNode): MindNode[] {
  return node.expanded === false ? [] : node.children;
}

/** Every shown node below the root, depth first in tree order; the root's children have depth 1. */
function listVisible(root: MindNode): Listed[] {
  const listed: Listed[] = [];
  const walk = (parent: MindNode, depth: number): void => {
    for (const node of visibleChildren(parent)) {
      listed.push({ node, depth, parent });
      walk(node, depth + 1);
    }
  };
  walk(root, 1);
  return listed;
}

/**
 * The node the selection moves to from `selectedId` in `direction`, on a map
 * laid out in `layout`; null when it stays. With no selection it is the root.
 */
export function navigationTarget(
  root: MindNode | null,
  selectedId: string | null,
  records: readonly NavRecord[],
  layout: string,
  direction: NavDirection,
): string | null {
  if (!root) return null;
  if (selectedId === null) return root.id;
  const byId = new Map(records.map((record) => [record.id, record]));
  const centre = (id: string): { x: number; y: number } | null => {
    const record = byId.get(id);
    return record ? { x: record.position.x + (record.measured?.width ?? 0) / 2, y: record.position.y } : null;
  };
  const sideOf = (id: string): 1 | -1 => byId.get(id)?.data.side ?? 1;
  const from = centre(selectedId);
  const nearestByY = (nodes: readonly MindNode[]): string | null => {
    if (nodes.length === 0) return null;
    if (!from) return nodes[0]!.id;
    let best = nodes[0]!;
    let bestGap = Infinity;
    for (const node of nodes) {
      const gap = Math.abs((centre(node.id)?.y ?? Infinity) - from.y);
      if (gap < bestGap) {
        best = node;
        bestGap = gap;
      }
    }
    return best.id;
  };

  const listed = listVisible(root);
  if (direction === 'left' || direction === 'right') {
    const wanted = direction === 'right' ? 1 : -1;
    if (selectedId === root.id) return nearestByY(visibleChildren(root).filter((child) => sideOf(child.id) === wanted));
    const entry = listed.find((item) => item.node.id === selectedId);
    if (!entry) return null;
    if (sideOf(selectedId) === wanted) return nearestByY(visibleChildren(entry.node));
    return entry.parent.id;
  }

  const at = listed.findIndex((item) => item.node.id === selectedId);
  if (at < 0) return null;
  const self = listed[at]!;
  const side = sideOf(selectedId);
  if (isStructuredDirection(layout)) {
    const peers = listed.filter((item) => item.depth === self.depth && sideOf(item.node.id) === side);
    const i = peers.indexOf(self);
    return peers[direction === 'up' ? i - 1 : i + 1]?.node.id ?? null;
  }
  if (!from) return null;

  // The node's own subtree follows it in the list; its ancestors are the nearest earlier entries of each smaller depth.
  const excluded = new Set<number>([at]);
  for (let i = at + 1; i < listed.length && listed[i]!.depth > self.depth; i++) excluded.add(i);
  let depth = self.depth;
  for (let i = at - 1; i >= 0 && depth > 1; i--) {
    if (listed[i]!.depth < depth) {
      excluded.add(i);
      depth = listed[i]!.depth;
    }
  }

  let best: { id: string; dy: number; depthGap: number; dx: number } | null = null;
  listed.forEach((item, i) => {
    if (excluded.has(i) || sideOf(item.node.id) !== side) return;
    const place = centre(item.node.id);
    if (!place) return;
    const rise = direction === 'up' ? from.y - place.y : place.y - from.y;
    if (rise <= LEVEL_SLACK) return;
    const candidate = { id: item.node.id, dy: rise, depthGap: Math.abs(item.depth - self.depth), dx: Math.abs(place.x - from.x) };
    if (
      !best ||
      candidate.dy < best.dy ||
      (candidate.dy === best.dy &&
        (candidate.depthGap < best.depthGap || (candidate.depthGap === best.depthGap && candidate.dx < best.dx)))
    ) {
      best = candidate;
    }
  });
  return (best as { id: string } | null)?.id ?? null;
}
