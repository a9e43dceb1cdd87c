// What the canvas draws of the records: those in view with a margin (every
// one while the whole map is drawn for an image, none before the first fit),
// the pane first when the records change, the rest a frame later, and many new
// ones over several frames (`useDrawInBatches`); a dragged branch as it moves.
import { useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import type { Edge } from '@xyflow/react';
import type { NodeSize } from '../layout';
import { presentDragEdges, presentDragNodes, type DragState } from './drag';
import { useDrawInBatches } from './drawInBatches';
import { markPhase, phase } from './phaseMarks';
import type { MindNodeRecord } from './records';
import { nodesInView, paneFirst, type Viewport } from './visibility';

/** A node drawn in the first frame its records change: the selected one, or one opening its editor. */
const mustDraw = (record: MindNodeRecord): boolean => Boolean(record.selected) || record.data.autoEdit;

/** What the drawing is made from. */
export interface DrawnSetInput {
  nodes: MindNodeRecord[];
  edges: Edge[];
  sizes: ReadonlyMap<string, NodeSize>;
  viewport: Viewport;
  pane: HTMLDivElement | null;
  /** The margin drawn around the pane. */
  margin: number;
  /** Every node is drawn (an image is captured). */
  wholeMap: boolean;
  /** Whether the map has had its first fit. */
  fitted: RefObject<boolean>;
  drag: DragState | null;
  /** When the last build handed its records on; marked as drawn here. */
  rebuiltAt: RefObject<number | null>;
}

/** The node and edge records the canvas draws this render. */
export function useDrawnSet({ nodes, edges, sizes, viewport, pane, margin, wholeMap, fitted, drag, rebuiltAt }: DrawnSetInput) {
  // What the pane was last drawn from, and the records whose drawing has caught up beyond the pane.
  const lastDrawn = useRef<{ nodes: MindNodeRecord[]; byId: ReadonlyMap<string, MindNodeRecord> } | null>(null);
  const [caughtUp, setCaughtUp] = useState<MindNodeRecord[] | null>(null);

  const shown = useMemo(
    () => {
      if (wholeMap) return null;
      const paneSize = { width: pane?.clientWidth ?? 0, height: pane?.clientHeight ?? 0 };
      const inView = phase('visible', () => nodesInView(nodes, sizes, viewport, paneSize, margin));
      return inView && !fitted.current ? new Set<string>() : inView;
    },
    [nodes, sizes, viewport, pane, wholeMap, margin],
  );
  const inView = useMemo(() => (shown ? nodes.filter((r) => shown.has(r.id)) : nodes), [nodes, shown]);
  // When the records change, a large map draws the pane first and the rest of what it draws a frame later.
  const paneDrawn = useMemo(() => {
    const last = lastDrawn.current;
    if (!shown || drag || !last || last.nodes === nodes || caughtUp === nodes) return inView;
    const paneSize = { width: pane?.clientWidth ?? 0, height: pane?.clientHeight ?? 0 };
    return paneFirst(inView, last.byId, sizes, viewport, paneSize, mustDraw);
  }, [inView, shown, drag, nodes, caughtUp, sizes, viewport, pane]);
  // Many nodes new to the drawing at once come over several frames, the pane's middle first.
  const paneSize = { width: pane?.clientWidth ?? 0, height: pane?.clientHeight ?? 0 };
  const firstDrawn = useDrawInBatches(paneDrawn, shown !== null && !drag, sizes, viewport, paneSize, mustDraw);
  const shownNodes = useMemo(() => presentDragNodes(firstDrawn, drag), [firstDrawn, drag]);
  const shownEdges = useMemo(() => {
    const ids = firstDrawn === inView ? shown : new Set(firstDrawn.map((r) => r.id));
    return presentDragEdges(ids ? edges.filter((e) => ids.has(e.source) && ids.has(e.target)) : edges, drag);
  }, [edges, shown, drag, firstDrawn, inView]);
  useLayoutEffect(() => {
    if (rebuiltAt.current !== null) markPhase('render', rebuiltAt.current);
    rebuiltAt.current = null;
    lastDrawn.current = shown ? { nodes, byId: new Map(shownNodes.map((r) => [r.id, r])) } : null;
    if (firstDrawn === inView) return;
    const frame = requestAnimationFrame(() => setCaughtUp(nodes));
    return () => cancelAnimationFrame(frame);
  }, [shownNodes]);

  return { shownNodes, shownEdges };
}
