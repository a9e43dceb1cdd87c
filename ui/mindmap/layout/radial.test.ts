import { describe, expect, it } from 'vitest';
import { layoutMindTree, layoutRadial } from './index';
import { expectLayout, sizes, tree, type EdgeRow, type NodeRow } from './layout.test-support';
import type { MindLayout } from './types';

const centre = (layout: MindLayout, id: string, width = 120) => {
  const node = layout.nodes.find((n) => n.id === id)!;
  return { x: node.x + width / 2, y: node.y };
};
const spoke = (target: string, side: 1 | -1, branch: number, source = 'r'): EdgeRow => [source, target, side, 'C', 'C', branch];

describe('layoutRadial', () => {
  it('puts the root alone at the origin', () => {
    const root = tree('r');
    expectLayout(root, layoutRadial(root), [['r', -60, 0, 0, null, 1, 'R', -1]], []);
  });

  it('spreads three leaves over equal sectors, the first straight up', () => {
    const root = tree('r(a b c)');
    const nodes: NodeRow[] = [
      ['r', -60, 0, 0, null, 1, 'R', -1, 'kids'],
      ['a', -60, -150, 1, 'r', 1, 'R', 0],
      ['b', 69.904, 75, 1, 'r', 1, 'R', 1],
      ['c', -189.904, 75, 1, 'r', -1, 'L', 2],
    ];
    const edges = [spoke('a', 1, 0), spoke('b', 1, 1), spoke('c', -1, 2)];
    expectLayout(root, layoutRadial(root), nodes, edges);
    expectLayout(root, layoutMindTree(root, 'radial'), nodes, edges);
  });

  it.each([
    [3, 150],
    [7, 159], // one widening step
    [8, 178.652],
    [12, 268.627],
  ])('widens the ring of %d leaves to %d, in equal sectors', (count, distance) => {
    const names = Array.from({ length: count }, (_, k) => `k${k}`);
    const layout = layoutRadial(tree(`r(${names.join(' ')})`));
    names.forEach((name, k) => {
      const angle = -Math.PI / 2 + (k * 2 * Math.PI) / count;
      const { x, y } = centre(layout, name);
      expect(x, name).toBeCloseTo(distance * Math.cos(angle), 3);
      expect(y, name).toBeCloseTo(distance * Math.sin(angle), 3);
    });
  });

  it('fans grandchildren symmetrically about their parent, away from the root', () => {
    const root = tree('r(a(a1 a2))');
    expectLayout(
      root,
      layoutRadial(root),
      [
        ['r', -60, 0, 0, null, 1, 'R', -1, 'kids'],
        ['a', -60, -178.507, 1, 'r', 1, 'R', 0, 'kids'],
        ['a1', -128, -312.208, 2, 'a', -1, 'L', 0],
        ['a2', 8, -312.208, 2, 'a', 1, 'R', 0],
      ],
      [spoke('a', 1, 0), spoke('a1', -1, 0, 'a'), spoke('a2', 1, 0, 'a')],
    );
  });

  it('gives a child whose ratio reaches 1 a half turn', () => {
    // Spread / 2 = 100 is more than a radius (5) plus the gap (30): at the root two half turns fill the circle.
    const root = tree('r(a b)');
    const small = sizes({ r: [10, 10], a: [10, 10], b: [10, 10] });
    expectLayout(
      root,
      layoutRadial(root, small, { vGap: 200 }),
      [
        ['r', -5, 0, 0, null, 1, 'R', -1, 'kids'],
        ['a', -5, -40, 1, 'r', 1, 'R', 0],
        ['b', -5, 40, 1, 'r', 1, 'R', 1],
      ],
      [spoke('a', 1, 0), spoke('b', 1, 1)],
    );
  });

  it('widens half turns below the root until they fit its fan', () => {
    // Two half turns exceed 1.15π; 21 steps of 1.06 from 40 bring both into it.
    const root = tree('r(a(a1 a2))');
    const small = sizes({ r: [10, 10], a: [10, 10], a1: [10, 10], a2: [10, 10] });
    const layout = layoutRadial(root, small, { vGap: 200 });
    const [a, a1, a2] = ['a', 'a1', 'a2'].map((id) => centre(layout, id, 10));
    expect(Math.hypot(a1!.x - a!.x, a1!.y - a!.y)).toBeCloseTo(40 * 1.06 ** 21, 3);
    expect(Math.hypot(a2!.x - a!.x, a2!.y - a!.y)).toBeCloseTo(40 * 1.06 ** 21, 3);
    expect(a1!.y).toBeCloseTo(a2!.y, 6);
    expect(a1!.x + a2!.x).toBeCloseTo(2 * a!.x, 6);
    expect(a1!.y).toBeLessThan(a!.y);
  });

  it('lists a folded node without its children', () => {
    const root = tree('r(a-(a1 a2) b)');
    const layout = layoutRadial(root);
    expect(layout.nodes.map((n) => [n.id, n.hasChildren, n.collapsed])).toEqual([
      ['r', true, false],
      ['a', true, true],
      ['b', false, false],
    ]);
    // Two leaves: straight up and straight down, at the three-leaf distance.
    expect(centre(layout, 'a').y).toBeCloseTo(-150, 3);
    expect(centre(layout, 'b').y).toBeCloseTo(150, 3);
  });
});
