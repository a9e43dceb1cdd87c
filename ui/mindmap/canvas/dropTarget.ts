// Where a dragged node would land: the node under it and the zone of that
// node (before, as its child, after), worked out from node records alone so
// that nodes outside the drawn part of a large map count too.
import type { MindNode } from '../../document';

/** The id of the copy that holds a dragged node's old place while the drag lasts. */
export const DRAG_ORIGIN_ID = '__drag_origin__';
/** A target that was never measured counts this high. */
export const UNMEASURED_HEIGHT = 30;
/** Below this share of the target's height the drop goes before it, above 1 − it after it. */
export const EDGE_ZONE = 0.3;

export type DropMode = 'child' | 'before' | 'after';

/** Where a drop puts the dragged node: as the last child of `id`, or its sibling before or after it. */
export interface DropTarget {
  id: string;
  mode: DropMode;
}

/** What the search needs of a node record: its place (left edge, vertical centre) and its measured size. */
export interface DropRecord {
  id: string;
  position: { x: number; y: number };
  measured?: { width?: number; height?: number };
}

/** The tree as the search sees it: nodes by id and each node's parent. */
export interface DropTree {
  root: MindNode | null;
  index: ReadonlyMap<string, MindNode>;
  parentOf(id: string): MindNode | null;
}

function widthOf(record: DropRecord): number {
  return record.measured?.width ?? 0;
}

function heightOf(record: DropRecord): number {
  return record.measured?.height ?? 0;
}

/** The candidate whose centre (x + width/2, y) lies nearest to the record's; the first on a tie, null for none. */
export function nearestNode<R extends DropRecord>(record: DropRecord, candidates: readonly R[]): R | null {
  const cx = record.position.x + widthOf(record) / 2;
  const cy = record.position.y;
  let best: R | null = null;
  let bestDistance = Infinity;
  for (const candidate of candidates) {
    const dx = candidate.position.x + widthOf(candidate) / 2 - cx;
    const dy = candidate.position.y - cy;
    const distance = dx * dx + dy * dy;
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

/** Whether two records' boxes overlap (a shared edge counts); unmeasured boxes have no area but still touch. */
export function boxesOverlap(a: DropRecord, b: DropRecord): boolean {
  const aTop = a.position.y - heightOf(a) / 2;
  const bTop = b.position.y - heightOf(b) / 2;
  return (
    a.position.x <= b.position.x + widthOf(b) &&
    b.position.x <= a.position.x + widthOf(a) &&
    aTop <= bTop + heightOf(b) &&
    bTop <= aTop + heightOf(a)
  );
}

/** Whether `id` is `ancestor` itself or lies in its subtree. */
export function isInSubtree(ancestor: MindNode, id: string): boolean {
  const pending: MindNode[] = [ancestor];
  while (pending.length > 0) {
    const node = pending.pop()!;
    if (node.id === id) return true;
    for (const child of node.children) pending.push(child);
  }
  return false;
}

/**
 * Where the dragged record would drop among `records` (every node of the
 * map, drawn or not): the nearest overlapping node and its zone. Null when
 * nothing overlaps, when the drop would put the node inside its own
 * subtree, or when it would change nothing (the middle of its own parent).
 */
export function findDropTarget(dragged: DropRecord, records: readonly DropRecord[], tree: DropTree): DropTarget | null {
  const node = tree.index.get(dragged.id);
  if (!node || node === tree.root) return null;
  const candidates = records.filter((r) => r.id !== dragged.id && r.id !== DRAG_ORIGIN_ID && boxesOverlap(dragged, r));
  const target = nearestNode(dragged, candidates);
  if (!target || isInSubtree(node, target.id)) return null;
  const height = target.measured?.height ?? UNMEASURED_HEIGHT;
  const top = target.position.y - height / 2;
  const r = (dragged.position.y - top) / height;
  let mode: DropMode = r < EDGE_ZONE ? 'before' : r > 1 - EDGE_ZONE ? 'after' : 'child';
  const targetParent = tree.parentOf(target.id);
  if (mode !== 'child' && !targetParent) mode = 'child';
  const newParent = mode === 'child' ? tree.index.get(target.id) : targetParent;
  if (!newParent || isInSubtree(node, newParent.id)) return null;
  if (mode === 'child' && tree.parentOf(node.id) === newParent) return null;
  return { id: target.id, mode };
}
