// Size reports from drawn nodes are gathered until a short quiet spell, then
// the map is laid out once: nodes move, their records keep their data.
import { useCallback, useEffect, useRef, type Dispatch, type RefObject, type SetStateAction } from 'react';
import type { Edge } from '@xyflow/react';
import type { MindLayout, NodeSize } from '../layout';
import { moveNodeRecords, type MindNodeRecord } from './records';

/** Size reports are gathered until this long after the last one, then the map is laid out once. */
export const RELAYOUT_DELAY_MS = 40;

/** What a relayout needs of the canvas. */
export interface RelayoutHost {
  sizes: ReadonlyMap<string, NodeSize>;
  records: RefObject<MindNodeRecord[]>;
  setNodes(records: MindNodeRecord[]): void;
  setEdges: Dispatch<SetStateAction<Edge[]>>;
  layoutNow(): MindLayout | null;
  edgesOf(layout: MindLayout, current: readonly Edge[]): Edge[];
  /** Called after each relayout (the first one may fit the map again). */
  fitAfterRelayout(): void;
}

/** A record carrying its size as measured. */
export function withSize(record: MindNodeRecord, sizes: ReadonlyMap<string, NodeSize>): MindNodeRecord {
  const size = sizes.get(record.id);
  if (!size || (record.measured?.width === size.width && record.measured?.height === size.height)) return record;
  return { ...record, measured: { width: size.width, height: size.height } };
}

/** `relayoutSoon` lays the map out once after the last of several calls; a pending relayout is dropped at the unmount. */
export function useRelayout({ sizes, records, setNodes, setEdges, layoutNow, edgesOf, fitAfterRelayout }: RelayoutHost) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const relayout = useCallback(() => {
    timer.current = null;
    const layout = layoutNow();
    if (!layout) return;
    setNodes(moveNodeRecords(records.current, layout).map((r) => withSize(r, sizes)));
    setEdges((current) => edgesOf(layout, current));
    fitAfterRelayout();
  }, [layoutNow, edgesOf, setNodes, sizes, fitAfterRelayout]);
  const relayoutSoon = useCallback(() => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(relayout, RELAYOUT_DELAY_MS);
  }, [relayout]);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );
  return relayoutSoon;
}
