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
  const left = (-viewport.x - margin) / viewport.zoom;
  const top = (-viewport.y - margin) / viewport.zoom;
  const right = (pane.width - viewport.x + margin) / viewport.zoom;
  const bottom = (pane.height - viewport.y + margin) / viewport.zoom;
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
