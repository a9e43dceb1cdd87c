import { describe, it } from 'vitest';
import { layoutMindTree, layoutTopDown } from './index';
import { expectLayout, sizes, tree, type EdgeRow, type LayoutCase } from './layout.test-support';

const down = (source: string, target: string, branch: number): EdgeRow => [source, target, 1, 'B', 'T', branch];

const cases: LayoutCase[] = [
  { name: 'a root alone', tree: 'r', nodes: [['r', -60, 19, 0, null, 1, 'B', -1]], edges: [] },
  {
    name: 'two leaves',
    tree: 'r(a b)',
    nodes: [['r', -60, 19, 0, null, 1, 'B', -1, 'kids'], ['a', -128, 117, 1, 'r', 1, 'B', 0], ['b', 8, 117, 1, 'r', 1, 'B', 1]],
    edges: [down('r', 'a', 0), down('r', 'b', 1)],
  },
  {
    // a's box and its child's slot, together 400 wide, are centred in a's 416-wide slot.
    name: 'a node wider than its children stays inside its slot',
    tree: 'r(b a(a1))',
    sizes: sizes({ a: [400, 38] }),
    nodes: [
      ['r', -130, 19, 0, null, 1, 'B', -1, 'kids'],
      ['b', -268, 117, 1, 'r', 1, 'B', 0],
      ['a', -132, 117, 1, 'r', 1, 'B', 1, 'kids'],
      ['a1', 8, 215, 2, 'a', 1, 'B', 1],
    ],
    edges: [down('r', 'b', 0), down('r', 'a', 1), down('a', 'a1', 1)],
  },
  {
    // Rows are top-aligned per parent: under the tall a they start lower than under b.
    name: 'rows follow their own parent, measured sizes and gaps',
    tree: 'r(a(a1) b(b1))',
    sizes: sizes({ a: [100, 80], b: [60, 20] }),
    options: { hGap: 20, vGap: 10 },
    nodes: [
      ['r', -60, 19, 0, null, 1, 'B', -1, 'kids'],
      ['a', -115, 98, 1, 'r', 1, 'B', 0, 'kids'],
      ['a1', -125, 177, 2, 'a', 1, 'B', 0],
      ['b', 35, 68, 1, 'r', 1, 'B', 1, 'kids'],
      ['b1', 5, 117, 2, 'b', 1, 'B', 1],
    ],
    edges: [down('r', 'a', 0), down('a', 'a1', 0), down('r', 'b', 1), down('b', 'b1', 1)],
  },
  {
    name: 'a folded child takes one slot',
    tree: 'r(a-(a1 a2 a3) b)',
    nodes: [['r', -60, 19, 0, null, 1, 'B', -1, 'kids'], ['a', -128, 117, 1, 'r', 1, 'B', 0, 'folded'], ['b', 8, 117, 1, 'r', 1, 'B', 1]],
    edges: [down('r', 'a', 0), down('r', 'b', 1)],
  },
];

describe('layoutTopDown', () => {
  it.each(cases)('$name', (c) => {
    const root = tree(c.tree);
    expectLayout(root, layoutTopDown(root, c.sizes, c.options), c.nodes, c.edges);
    expectLayout(root, layoutMindTree(root, 'down', c.sizes, c.options), c.nodes, c.edges);
  });
});
