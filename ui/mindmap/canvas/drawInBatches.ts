// Many nodes coming into a large map's drawing at once (its first showing, a
// jump of the view) are drawn over several frames: those nearest the pane's
// centre first, as many a frame as the page draws in about `BATCH_FRAME_MS`,
// so the window answers between frames and the pane fills from its middle.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { NodeSize } from '../layout';
import type { PlacedNode, Viewport } from './visibility';

/** New nodes drawn in the first frame of a batch run. */
export const FIRST_BATCH = 80;
/** How long a frame drawing a batch aims to take. */
export const BATCH_FRAME_MS = 50;
const BATCH_RANGE = [40, 400] as const;
/** The size assumed for a node not measured yet. */
const UNMEASURED: NodeSize = { width: 120, height: 38 };

/** The new nodes the next frame draws, after drawing `count` took a frame of `ms`. */
export function nextBatchSize(count: number, ms: number): number {
  const [least, most] = BATCH_RANGE;
  return Math.round(Math.min(most, Math.max(least, ms > 0 ? (count * BATCH_FRAME_MS) / ms : most)));
}

/**
 * What a frame draws of `next`: every record drawn before (by id), those
 * `mustDraw` picks, and at most `limit` records new to the drawing, the
 * nearest to the pane's centre first; in the order of `next`. Gives `next`
 * itself when nothing waits.
 */
export function drawBatch<R extends PlacedNode>(
  next: readonly R[],
  drawn: ReadonlySet<string>,
  limit: number,
  sizes: ReadonlyMap<string, NodeSize>,
  viewport: Viewport,
  pane: { width: number; height: number },
  mustDraw: (record: R) => boolean,
): readonly R[] {
  const fresh: R[] = [];
  for (const record of next) if (!drawn.has(record.id) && !mustDraw(record)) fresh.push(record);
  if (fresh.length <= limit) return next;
  const cx = (pane.width / 2 - viewport.x) / viewport.zoom;
  const cy = (pane.height / 2 - viewport.y) / viewport.zoom;
  const distance = new Map<R, number>();
  for (const record of fresh) {
    const size = sizes.get(record.id) ?? UNMEASURED;
    const dx = record.position.x + size.width / 2 - cx;
    const dy = record.position.y - cy;
    distance.set(record, dx * dx + dy * dy);
  }
  const waiting = new Set(fresh.sort((a, b) => distance.get(a)! - distance.get(b)!).slice(limit));
  return next.filter((record) => !waiting.has(record));
}

/**
 * `next` as this frame draws it while `active` (see `drawBatch`), the rest
 * following over the next frames; `next` itself while not active.
 */
export function useDrawInBatches<R extends PlacedNode>(
  next: readonly R[],
  active: boolean,
  sizes: ReadonlyMap<string, NodeSize>,
  viewport: Viewport,
  pane: { width: number; height: number },
  mustDraw: (record: R) => boolean,
): readonly R[] {
  const drawn = useRef<ReadonlySet<string>>(new Set());
  const limit = useRef(FIRST_BATCH);
  // When the frame that drew the last batch began, while batches run.
  const batchFrame = useRef<number | null>(null);
  const [frame, setFrame] = useState(0);
  const out = useMemo(
    () => (active ? drawBatch(next, drawn.current, limit.current, sizes, viewport, pane, mustDraw) : next),
    // `frame` makes the next batch; `mustDraw` is read as it is then.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [next, active, sizes, viewport, pane.width, pane.height, frame],
  );
  useLayoutEffect(() => {
    drawn.current = new Set(out.map((record) => record.id));
    if (out === next) {
      batchFrame.current = null;
      limit.current = FIRST_BATCH;
      return;
    }
    const count = limit.current;
    const request = requestAnimationFrame((now) => {
      if (batchFrame.current !== null) limit.current = nextBatchSize(count, now - batchFrame.current);
      batchFrame.current = now;
      setFrame((n) => n + 1);
    });
    return () => cancelAnimationFrame(request);
  }, [out, next]);
  return out;
}
