import { describe, expect, it } from 'vitest';
import type { NodeSize } from '../layout';
import { BATCH_FRAME_MS, drawBatch, nextBatchSize } from './drawInBatches';
import type { PlacedNode } from './visibility';

interface Rec extends PlacedNode {
  pick?: boolean;
}

/** `count` nodes in a column, one every 40 px from y = 0, the first their parent. */
function column(count: number): Rec[] {
  return Array.from({ length: count }, (_, i) => ({ id: `n${i}`, position: { x: 0, y: i * 40 }, data: { parentId: i === 0 ? null : 'n0' } }));
}

const SIZES = new Map<string, NodeSize>();
const PANE = { width: 240, height: 400 };
const mustDraw = (record: Rec) => Boolean(record.pick);

/** The frames `drawBatch` draws `next` in, from nothing drawn, each starting from what the last one drew. */
function frames(next: readonly Rec[], limit: number, viewport = { x: 0, y: 0, zoom: 1 }): (readonly Rec[])[] {
  const out: (readonly Rec[])[] = [];
  let drawn = new Set<string>();
  for (let i = 0; i < next.length + 2; i++) {
    const frame = drawBatch(next, drawn, limit, SIZES, viewport, PANE, mustDraw);
    out.push(frame);
    if (frame === next) return out;
    drawn = new Set(frame.map((r) => r.id));
  }
  throw new Error('the frames never caught up');
}

describe('drawBatch', () => {
  it.each([
    [0, 80],
    [1, 80],
    [80, 80],
    [81, 80],
    [650, 80],
    [650, 40],
    [1000, 400],
  ])('%i nodes, %i new a frame: ends drawing exactly what it was given, in its order, never more new a frame', (count, limit) => {
    const next = column(count);
    const all = frames(next, limit);
    expect(all.at(-1)).toBe(next);
    expect(all.length).toBe(Math.max(1, Math.ceil(count / limit)));
    let before = new Set<string>();
    for (const frame of all) {
      const order = frame.map((r) => Number(r.id.slice(1)));
      expect(order).toEqual([...order].sort((a, b) => a - b));
      const ids = new Set(frame.map((r) => r.id));
      expect([...before].every((id) => ids.has(id))).toBe(true);
      expect(ids.size - before.size).toBeLessThanOrEqual(limit);
      before = ids;
    }
  });

  it("draws first the nodes nearest the pane's centre", () => {
    // With the view moved up by 2,000 px, the pane's centre stands at y = 2,200 on the map: node 55's.
    const [first] = frames(column(200), 5, { x: 0, y: -2000, zoom: 1 });
    expect(first!.map((r) => r.id)).toEqual(['n53', 'n54', 'n55', 'n56', 'n57']);
  });

  it('draws the nodes it must in the first frame, beyond the limit', () => {
    const next = column(300);
    next[299] = { ...next[299]!, pick: true };
    const [first] = frames(next, 10);
    expect(first!.length).toBe(11);
    expect(first!.at(-1)!.id).toBe('n299');
  });

  it('lets through at once the records of nodes drawn before, however many', () => {
    const next = column(500);
    const drawn = new Set(next.slice(0, 450).map((r) => r.id));
    const moved = next.map((r) => ({ ...r, position: { x: 5, y: r.position.y } }));
    expect(drawBatch(moved, drawn, 50, SIZES, { x: 0, y: 0, zoom: 1 }, PANE, mustDraw)).toBe(moved);
  });
});

describe('nextBatchSize', () => {
  it.each([
    ['half the aimed time: twice the nodes', 100, BATCH_FRAME_MS / 2, 200],
    ['twice the aimed time: half the nodes', 100, BATCH_FRAME_MS * 2, 50],
    ['far too slow: no fewer than 40', 100, BATCH_FRAME_MS * 100, 40],
    ['no time at all: no more than 400', 100, 0, 400],
  ])('%s', (_, count, ms, next) => {
    expect(nextBatchSize(count, ms)).toBe(next);
  });
});
