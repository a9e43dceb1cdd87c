// The map as an image, made from the canvas's records (see `exportMapImage`);
// a map that must be drawn whole for it draws every node, not only those in
// view, and the capture starts once that drawing is done and the map has
// settled: nodes drawn for the first time may report new sizes (a radial
// node's circle is sized around its text on the page), and the map laid out
// again for them moves the nodes; a capture started before that move shows
// some nodes where the old layout put them.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import type { Edge } from '@xyflow/react';
import { exportMapImage, type FlowExportOptions, type MindImageFormat } from '../export';
import type { NodeSize } from '../layout';
import type { MindNodeRecord } from './records';

/** What an export needs of the canvas. */
export interface MapExportHost {
  pane: RefObject<HTMLDivElement | null>;
  records: RefObject<MindNodeRecord[]>;
  /** The records the canvas was last rendered with. */
  nodes: readonly MindNodeRecord[];
  sizes: ReadonlyMap<string, NodeSize>;
  /** The edge records, all of them, not only those drawn. */
  edges: readonly Edge[];
}

/** Frames waited at most for the map to settle; a map still moving then is captured as it is. */
export const MAX_SETTLE_ROUNDS = 60;

/**
 * True when the records were laid out with the sizes known now: each carries
 * the size it was placed with, and a size reported since (a node drawn for the
 * first time) means a relayout is pending that moves nodes.
 */
export function laidOutWithSizes(records: readonly MindNodeRecord[], sizes: ReadonlyMap<string, NodeSize>): boolean {
  for (const record of records) {
    const size = sizes.get(record.id);
    const measured = record.measured;
    if (size ? measured?.width !== size.width || measured.height !== size.height : measured?.width !== undefined) return false;
  }
  return true;
}

/** Whether the map draws whole now, and the export that asks it to. */
export function useMapExport({ pane, records, nodes, sizes, edges }: MapExportHost) {
  const [wholeMap, setWholeMap] = useState(false);
  const wholeMapOn = useRef(false);
  const wholeMapDrawn = useRef<(() => void) | null>(null);
  const live = useRef(true);
  // The records on the page: a relayout hands the canvas new ones, drawn in a later render.
  const committed = useRef(nodes);
  useLayoutEffect(() => {
    committed.current = nodes;
  }, [nodes]);
  /** The map is settled when the records on the page are the last laid out, from the sizes known now. */
  const settled = useCallback(() => committed.current === records.current && laidOutWithSizes(records.current, sizes), [sizes]);

  const showWholeMap = useCallback(
    (on: boolean) =>
      new Promise<void>((resolve) => {
        if (wholeMapOn.current === on) return resolve();
        wholeMapOn.current = on;
        wholeMapDrawn.current = resolve;
        setWholeMap(on);
      }),
    [],
  );
  useEffect(() => {
    const drawn = wholeMapDrawn.current;
    wholeMapDrawn.current = null;
    if (!drawn) return;
    // Two frames: the nodes mount, then the canvas measures them and draws their edges. Drawing the map whole
    // ends there; capturing it waits until the sizes its new nodes reported have been laid out and drawn too.
    // A map that moved is captured two frames after it settled, once the canvas has drawn the nodes where they went.
    const backInView = !wholeMapOn.current;
    let rounds = 0;
    let moved = false;
    const later = (then: () => void) => requestAnimationFrame(() => requestAnimationFrame(then));
    const check = () => {
      if (backInView || !live.current || ++rounds > MAX_SETTLE_ROUNDS) return drawn();
      if (!settled()) {
        moved = true;
        return later(check);
      }
      if (moved) later(drawn);
      else drawn();
    };
    later(check);
  }, [wholeMap]);
  // A capture waiting when the map goes is let go.
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      wholeMapDrawn.current?.();
    };
  }, []);

  const exportImage = useCallback(
    async (format: MindImageFormat, options: FlowExportOptions = {}): Promise<Blob | null> => {
      const element = pane.current;
      const host = element?.closest<HTMLElement>('.rf-host');
      const viewport = element?.querySelector<HTMLElement>('.react-flow__viewport');
      if (!host || !viewport || records.current.length === 0) return null;
      const backgroundColor = options.backgroundColor ?? getComputedStyle(host).backgroundColor;
      const drawn = () => ({ records: records.current, edges, sizes });
      return exportMapImage(format, viewport, drawn, showWholeMap, { ...options, backgroundColor });
    },
    [sizes, edges, showWholeMap],
  );

  return { wholeMap, exportImage };
}
