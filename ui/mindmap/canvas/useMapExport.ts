// The map as an image, made from the canvas's records (see `exportMapImage`);
// a map that must be drawn whole for it draws every node, not only those in
// view, and the capture starts once that drawing is done.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { Edge } from '@xyflow/react';
import { exportMapImage, type FlowExportOptions, type MindImageFormat } from '../export';
import type { NodeSize } from '../layout';
import type { MindNodeRecord } from './records';

/** What an export needs of the canvas. */
export interface MapExportHost {
  pane: RefObject<HTMLDivElement | null>;
  records: RefObject<MindNodeRecord[]>;
  sizes: ReadonlyMap<string, NodeSize>;
  /** The edge records, all of them, not only those drawn. */
  edges: readonly Edge[];
}

/** Whether the map draws whole now, and the export that asks it to. */
export function useMapExport({ pane, records, sizes, edges }: MapExportHost) {
  const [wholeMap, setWholeMap] = useState(false);
  const wholeMapOn = useRef(false);
  const wholeMapDrawn = useRef<(() => void) | null>(null);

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
    // Two frames: the nodes mount, then the canvas measures them and draws their edges.
    if (drawn) requestAnimationFrame(() => requestAnimationFrame(drawn));
  }, [wholeMap]);
  // A capture waiting when the map goes is let go.
  useEffect(() => () => wholeMapDrawn.current?.(), []);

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
