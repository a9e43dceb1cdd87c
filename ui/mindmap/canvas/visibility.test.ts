import { describe, expect, it } from 'vitest';
import { CULL_ABOVE, CULL_MARGIN, nodesInView, paneFirst, type PlacedNode } from './visibility';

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

describe('paneFirst', () => {
  // The pane shows x 0..800 and y 0..600; a node is 120 × 38 around its vertical centre.
  const pane = { width: 800, height: 600 };
  const view = { x: 0, y: 0, zoom: 1 };
  type Placed = PlacedNode & { selected?: boolean };
  const at = (id: string, x: number, y: number, parentId: string | null = 'root', selected = false): Placed => ({
    id,
    position: { x, y },
    data: { parentId },
    selected,
  });
  const root = at('root', 100, 300, null);
  const far = at('far', 100, 1200, null);
  const run = (drawn: Placed[], next: Placed[]) =>
    paneFirst(next, new Map(drawn.map((r) => [r.id, r])), new Map(), view, pane, (r) => Boolean(r.selected));

  it('gives the new records themselves when nothing waits', () => {
    const next = [root, at('a', 300, 100)];
    expect(run([root, at('a', 300, 120)], next)).toBe(next);
    expect(run(next, next)).toBe(next);
  });

  it.each([
    // [case, drawn, next, what is drawn first: "new", "old" or "none"]
    ['moved beyond the pane, under a parent beyond it', at('a', 100, 1400, 'far'), at('a', 100, 1500, 'far'), 'old'],
    ['moved within the pane', at('a', 300, 100), at('a', 300, 200), 'new'],
    ['moved from the pane to beyond it', at('a', 300, 500, 'far'), at('a', 300, 900, 'far'), 'new'],
    ['moved just past the pane, within the padding', at('a', 300, 650, 'far'), at('a', 300, 680, 'far'), 'new'],
    ['beyond the pane but with its edge from a parent in the pane', at('a', 300, 900), at('a', 300, 1000), 'new'],
    ['beyond the pane and selected', at('a', 100, 1400, 'far'), at('a', 100, 1500, 'far', true), 'new'],
    ['new beyond the pane, under a parent beyond it', undefined, at('a', 100, 1500, 'far'), 'none'],
    ['new in the pane', undefined, at('a', 300, 100, 'far'), 'new'],
  ])('%s', (_name, before, after, first) => {
    const drawn = [root, far, ...(before ? [before] : [])];
    const out = run(drawn, [root, far, after]);
    const shown = out.find((r) => r.id === 'a');
    expect(shown).toBe(first === 'new' ? after : first === 'old' ? before : undefined);
    expect(out.slice(0, 2)).toEqual([root, far]);
  });

  it('draws a node whose child is drawn across the pane', () => {
    // The node waits beyond the bottom, but its child moved above the pane: the edge between them crosses it.
    const parent = { before: at('p', 300, 900, 'far'), after: at('p', 300, 950, 'far') };
    const child = { before: at('c', 300, -200, 'p'), after: at('c', 300, -150, 'p') };
    const out = run([root, far, parent.before, child.before], [root, far, parent.after, child.after]);
    expect(out).toContain(parent.after);
    expect(out).toContain(child.after);
  });
});
