// Large maps draw only the nodes in view: the rest keep their records and
// sizes and come back as the view reaches them.
import type { NodeSize } from '../layout';

/** Maps with more nodes than this draw only what is in view. */
export const CULL_ABOVE = 300;
/** How far beyond the visible pane, in screen pixels, nodes are still drawn. */
export const CULL_MARGIN = 200;
/** The size assumed for a node not measured yet. */
const UNMEASURED: NodeSize = { width: 120, height: 38 };

export interface Viewport {
  x: number;
  y: number;
  zoom: number;
}

/** What culling needs of a node record: its place (left edge, vertical centre) and its parent. */
export interface PlacedNode {
  id: string;
  position: { x: number; y: number };
  data: { parentId: string | null };
}

/** The pane widened by `margin` screen pixels on each side, in map coordinates. */
function paneOnMap(viewport: Viewport, pane: { width: number; height: number }, margin: number) {
  return {
    left: (-viewport.x - margin) / viewport.zoom,
    top: (-viewport.y - margin) / viewport.zoom,
    right: (pane.width - viewport.x + margin) / viewport.zoom,
    bottom: (pane.height - viewport.y + margin) / viewport.zoom,
  };
}

/**
 * The ids of the nodes whose boxes meet the pane (widened by the margin),
 * and their parents, so every edge into the view is drawn; null when the
 * map is small enough to draw whole. `margin` is in screen pixels.
 */
export function nodesInView(
  nodes: readonly PlacedNode[],
  sizes: ReadonlyMap<string, NodeSize>,
  viewport: Viewport,
  pane: { width: number; height: number },
  margin = CULL_MARGIN,
): Set<string> | null {
  if (nodes.length <= CULL_ABOVE) return null;
  const { left, top, right, bottom } = paneOnMap(viewport, pane, margin);
  const shown = new Set<string>();
  for (const node of nodes) {
    const size = sizes.get(node.id) ?? UNMEASURED;
    const x = node.position.x;
    const y = node.position.y - size.height / 2;
    if (x <= right && x + size.width >= left && y <= bottom && y + size.height >= top) {
      shown.add(node.id);
      if (node.data.parentId !== null) shown.add(node.data.parentId);
    }
  }
  return shown;
}

/** How far around the pane, in screen pixels, a changed node or its edges count as on show (edges curve out). */
export const PANE_FIRST_PAD = 40;

/**
 * What a large map draws in the first frame after its records changed: the new records of the nodes on show in
 * the pane, and for the rest their last drawn records, left for the next frame. A node waits only when it, its
 * parent and its children lie beyond the pane (widened by `PANE_FIRST_PAD`) both where they were drawn and where
 * they go, so the edges between them stay beyond it too; a node new to the drawing waits on the same terms, and
 * a node `mustDraw` picks (selected, or opening its editor) never waits. Gives `next` itself when nothing waits.
 */
export function paneFirst<R extends PlacedNode>(
  next: readonly R[],
  drawn: ReadonlyMap<string, R>,
  sizes: ReadonlyMap<string, NodeSize>,
  viewport: Viewport,
  pane: { width: number; height: number },
  mustDraw: (record: R) => boolean,
): readonly R[] {
  const { left, top, right, bottom } = paneOnMap(viewport, pane, PANE_FIRST_PAD);
  const byId = new Map<string, R>();
  const children = new Map<string, string[]>();
  for (const record of next) {
    byId.set(record.id, record);
    const parent = record.data.parentId;
    if (parent === null) continue;
    const list = children.get(parent);
    if (list) list.push(record.id);
    else children.set(parent, [record.id]);
  }
  // The box around every place the given nodes are drawn at, now or next.
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  const take = (record: R | undefined): void => {
    if (!record) return;
    const size = sizes.get(record.id) ?? UNMEASURED;
    const y = record.position.y - size.height / 2;
    x0 = Math.min(x0, record.position.x);
    y0 = Math.min(y0, y);
    x1 = Math.max(x1, record.position.x + size.width);
    y1 = Math.max(y1, y + size.height);
  };
  const offPane = (): boolean => x0 > right || x1 < left || y0 > bottom || y1 < top;
  const from = (record: R, before: R | undefined): void => {
    x0 = y0 = Infinity;
    x1 = y1 = -Infinity;
    take(record);
    take(before);
  };
  const waits = (record: R, before: R | undefined): boolean => {
    if (mustDraw(record)) return false;
    from(record, before);
    if (!offPane()) return false;
    // Each edge, drawn from either place of one end to either place of the other.
    const neighbours = children.get(record.id) ?? [];
    const parent = record.data.parentId;
    for (const id of parent === null ? neighbours : [parent, ...neighbours]) {
      from(record, before);
      take(byId.get(id));
      take(drawn.get(id));
      if (!offPane()) return false;
    }
    return true;
  };
  let out: R[] | null = null;
  for (let i = 0; i < next.length; i++) {
    const record = next[i]!;
    const before = drawn.get(record.id);
    const kept = before === record || !waits(record, before) ? record : before;
    if (out === null && kept === record) continue;
    out ??= next.slice(0, i);
    // A node new to the drawing that waits is left out until the next frame.
    if (kept !== undefined) out.push(kept);
  }
  return out ?? next;
}
