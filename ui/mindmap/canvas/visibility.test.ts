import { describe, expect, it } from 'vitest';
import { CULL_ABOVE, CULL_MARGIN, nodesInView, type PlacedNode } from './visibility';

/** A column of nodes 100 px apart, each the child of the one before. */
function column(count: number): PlacedNode[] {
  return Array.from({ length: count }, (_, i) => ({ id: `n${i}`, position: { x: 0, y: i * 100 }, data: { parentId: i === 0 ? null : `n${i - 1}` } }));
}

describe('nodesInView', () => {
  const pane = { width: 800, height: 600 };

  it('draws small maps whole', () => {
    expect(nodesInView(column(CULL_ABOVE), new Map(), { x: 0, y: 0, zoom: 1 }, pane)).toBeNull();
  });

  it('keeps the nodes in the pane and its margin, with their parents', () => {
    const nodes = column(1000);
    const shown = nodesInView(nodes, new Map(), { x: 0, y: -50_000, zoom: 1 }, pane)!;
    const ids = [...shown].map((id) => Number(id.slice(1))).sort((a, b) => a - b);
    const first = Math.ceil((50_000 - CULL_MARGIN - 19) / 100);
    expect(ids[0]).toBe(first - 1);
    expect(ids[ids.length - 1]).toBe(Math.floor((50_000 + 600 + CULL_MARGIN + 19) / 100));
  });

  it.each([
    ['no margin: the pane alone', 0, 499, 506],
    ['a margin of 300 px', 300, 496, 509],
  ])('keeps the nodes within a given margin: %s', (_name, margin, first, last) => {
    const shown = nodesInView(column(1000), new Map(), { x: 0, y: -50_000, zoom: 1 }, pane, margin)!;
    const ids = [...shown].map((id) => Number(id.slice(1))).sort((a, b) => a - b);
    expect([ids[0], ids[ids.length - 1]]).toEqual([first, last]);
  });

  it('uses the measured sizes and the zoom', () => {
    const nodes = column(400);
    // At half size the pane and its margin reach from y = -400 to 1600 on the map.
    const sizes = new Map([['n399', { width: 100, height: 80_000 }]]);
    const shown = nodesInView(nodes, sizes, { x: 0, y: 0, zoom: 0.5 }, pane)!;
    expect(['n0', 'n16', 'n399', 'n398'].every((id) => shown.has(id))).toBe(true);
    expect(['n17', 'n50', 'n397'].some((id) => shown.has(id))).toBe(false);
  });
});
