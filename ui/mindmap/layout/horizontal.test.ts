import { describe, expect, it } from 'vitest';
import { layoutHorizontal, layoutMindTree } from './index';
import { expectLayout, sizes, tree, type EdgeRow, type LayoutCase, type NodeRow } from './layout.test-support';
import type { NodeSize } from './types';

interface Case extends LayoutCase {
  direction: string;
}

const ROOT_ALONE: NodeRow = ['r', -60, 0, 0, null, 1, 'R', -1];
const right = (source: string, target: string, branch: number): EdgeRow => [source, target, 1, 'R', 'L', branch];
const left = (source: string, target: string, branch: number): EdgeRow => [source, target, -1, 'L', 'R', branch];

const cases: Case[] = [
  { name: 'a root alone, right', tree: 'r', direction: 'right', nodes: [ROOT_ALONE], edges: [] },
  { name: 'a root alone, left', tree: 'r', direction: 'left', nodes: [ROOT_ALONE], edges: [] },
  { name: 'a root alone, side', tree: 'r', direction: 'side', nodes: [ROOT_ALONE], edges: [] },
  {
    name: 'two leaves, right',
    tree: 'r(a b)',
    direction: 'right',
    nodes: [['r', -60, 19, 0, null, 1, 'R', -1, 'kids'], ['a', 120, -27, 1, 'r', 1, 'R', 0], ['b', 120, 27, 1, 'r', 1, 'R', 1]],
    edges: [right('r', 'a', 0), right('r', 'b', 1)],
  },
  {
    name: 'two leaves, left',
    tree: 'r(a b)',
    direction: 'left',
    nodes: [['r', -60, 19, 0, null, 1, 'R', -1, 'kids'], ['a', -240, -27, 1, 'r', -1, 'L', 0], ['b', -240, 27, 1, 'r', -1, 'L', 1]],
    edges: [left('r', 'a', 0), left('r', 'b', 1)],
  },
  {
    name: 'two leaves, side',
    tree: 'r(a b)',
    direction: 'side',
    nodes: [['r', -60, 0, 0, null, 1, 'R', -1, 'kids'], ['a', 120, 0, 1, 'r', 1, 'R', 0], ['b', -240, 0, 1, 'r', -1, 'L', 1]],
    edges: [right('r', 'a', 0), left('r', 'b', 1)],
  },
  {
    name: 'five leaves, side: even positions right, odd left',
    tree: 'r(k0 k1 k2 k3 k4)',
    direction: 'side',
    nodes: [
      ['r', -60, 0, 0, null, 1, 'R', -1, 'kids'],
      ['k0', 120, -54, 1, 'r', 1, 'R', 0],
      ['k1', -240, -27, 1, 'r', -1, 'L', 1],
      ['k2', 120, 0, 1, 'r', 1, 'R', 2],
      ['k3', -240, 27, 1, 'r', -1, 'L', 3],
      ['k4', 120, 54, 1, 'r', 1, 'R', 4],
    ],
    edges: [right('r', 'k0', 0), left('r', 'k1', 1), right('r', 'k2', 2), left('r', 'k3', 3), right('r', 'k4', 4)],
  },
  {
    name: 'two levels, right',
    tree: 'r(a(a1 a2) b)',
    direction: 'right',
    nodes: [
      ['r', -60, 32.5, 0, null, 1, 'R', -1, 'kids'],
      ['a', 120, -27, 1, 'r', 1, 'R', 0, 'kids'],
      ['a1', 300, -54, 2, 'a', 1, 'R', 0],
      ['a2', 300, 0, 2, 'a', 1, 'R', 0],
      ['b', 120, 54, 1, 'r', 1, 'R', 1],
    ],
    edges: [right('r', 'a', 0), right('a', 'a1', 0), right('a', 'a2', 0), right('r', 'b', 1)],
  },
  {
    name: 'two levels, right, the root and its children circular',
    tree: 'r(a(a1 a2) b)',
    direction: 'right',
    options: { circularDepth: 2 },
    nodes: [
      ['r', -60, 23, 0, null, 1, 'R', -1, 'kids'],
      ['a', 120, -8, 1, 'r', 1, 'R', 0, 'kids'],
      ['a1', 300, -54, 2, 'a', 1, 'R', 0],
      ['a2', 300, 0, 2, 'a', 1, 'R', 0],
      ['b', 120, 54, 1, 'r', 1, 'R', 1],
    ],
    edges: [right('r', 'a', 0), right('a', 'a1', 0), right('a', 'a2', 0), right('r', 'b', 1)],
  },
  {
    // The tall node's box and its child's slot, together 108 high, are centred in its 116-high slot.
    name: 'a node taller than its children stays inside its slot',
    tree: 'r(a(a1))',
    direction: 'right',
    sizes: sizes({ a: [120, 100] }),
    nodes: [
      ['r', -60, 46, 0, null, 1, 'R', -1, 'kids'],
      ['a', 120, -4, 1, 'r', 1, 'R', 0, 'kids'],
      ['a1', 300, 27, 2, 'a', 1, 'R', 0],
    ],
    edges: [right('r', 'a', 0), right('a', 'a1', 0)],
  },
  {
    name: 'a folded child takes one slot, like a leaf',
    tree: 'r(a-(a1 a2) b)',
    direction: 'right',
    nodes: [['r', -60, 19, 0, null, 1, 'R', -1, 'kids'], ['a', 120, -27, 1, 'r', 1, 'R', 0, 'folded'], ['b', 120, 27, 1, 'r', 1, 'R', 1]],
    edges: [right('r', 'a', 0), right('r', 'b', 1)],
  },
  {
    name: 'a folded root is listed alone',
    tree: 'r-(a b)',
    direction: 'side',
    nodes: [['r', -60, 0, 0, null, 1, 'R', -1, 'folded']],
    edges: [],
  },
  {
    name: 'measured sizes and gaps',
    tree: 'r(a b)',
    direction: 'left',
    sizes: sizes({ r: [200, 40], a: [50, 20], b: [80, 30] }),
    options: { hGap: 10, vGap: 4 },
    // Slots 24 and 34 from y = -29; branch lines (bottom edges) at -7 and 27.
    nodes: [['r', -100, 10, 0, null, 1, 'R', -1, 'kids'], ['a', -160, -17, 1, 'r', -1, 'L', 0], ['b', -190, 12, 1, 'r', -1, 'L', 1]],
    edges: [left('r', 'a', 0), left('r', 'b', 1)],
  },
];

describe('layoutHorizontal', () => {
  it.each(cases)('$name', (c) => {
    const root = tree(c.tree);
    expectLayout(root, layoutHorizontal(root, c.direction, c.sizes ?? new Map(), c.options ?? {}), c.nodes, c.edges);
    expectLayout(root, layoutMindTree(root, c.direction, c.sizes, c.options), c.nodes, c.edges);
  });

  it.each(['up', '', 'Right', 'radial ', undefined as unknown as string])('lays out to the right for the direction %j', (direction) => {
    const root = tree('r(a(a1 a2) b)');
    expect(layoutMindTree(root, direction)).toEqual(layoutMindTree(root, 'right'));
  });

  it.each([
    ['not a number', { width: Number.NaN, height: Number.POSITIVE_INFINITY }, [120, 38]],
    ['negative', { width: -5, height: -0.5 }, [120, 38]],
    ['a text', { width: '200', height: null }, [120, 38]],
    ['one usable field', { width: 200, height: Number.NaN }, [200, 38]],
    ['zero', { width: 0, height: 0 }, [0, 0]],
  ])('reads a size that is %s field by field, unusable fields as missing', (_name, bad, used) => {
    const root = tree('r(a(a1) b)');
    const given = new Map([['a', bad as unknown as NodeSize]]);
    const expected = sizes({ a: used as [number, number] });
    expect(layoutMindTree(root, 'side', given)).toEqual(layoutMindTree(root, 'side', expected));
    expect(layoutMindTree(root, 'down', given)).toEqual(layoutMindTree(root, 'down', expected));
  });
});
