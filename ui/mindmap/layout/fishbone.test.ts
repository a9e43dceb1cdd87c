import { describe, expect, it } from 'vitest';
import { fishboneRunFromAngle, layoutFishbone, layoutMindTree } from './index';
import { expectLayout, sizes, tree, type EdgeRow, type LayoutCase } from './layout.test-support';

const bone = (target: string, end: 'B' | 'T', baseX: number, run: number): EdgeRow => ['h', target, 1, 'L', end, -1, 'bone', baseX, run];
const rib = (source: string, target: string, branch: number, baseX: number, run: number): EdgeRow => [source, target, 1, 'L', 'R', branch, 'rib', baseX, run];

const cases: LayoutCase[] = [
  { name: 'the head alone', tree: 'h', nodes: [['h', -60, 0, 0, null, 1, 'L', -1]], edges: [] },
  { name: 'a folded head', tree: 'h-(c1 c2)', nodes: [['h', -60, 0, 0, null, 1, 'L', -1, 'folded']], edges: [] },
  {
    name: 'categories above and below the spine, causes on ribs, a cause with its own child',
    tree: 'h(c1(x1 x2) c2 c3(y1(y11)))',
    options: { fishboneRunPerRise: 0.5 },
    nodes: [
      ['h', -60, 0, 0, null, 1, 'L', -1, 'kids'],
      ['x1', -264.5, -65, 2, 'c1', 1, 'L', 0],
      ['x2', -290.5, -117, 2, 'c1', 1, 'L', 0],
      ['c1', -232, -195, 1, 'h', 1, 'L', 0, 'kids'],
      ['c2', -410.5, 91, 1, 'h', 1, 'L', 1],
      ['y1', -615, -65, 2, 'c3', 1, 'L', 2, 'kids'],
      ['y11', -795, -65, 3, 'y1', 1, 'L', 2],
      ['c3', -556.5, -143, 1, 'h', 1, 'L', 2, 'kids'],
    ],
    edges: [
      rib('c1', 'x1', 0, -84, 0.5),
      rib('c1', 'x2', 0, -84, 0.5),
      bone('c1', 'B', -84, 0.5),
      bone('c2', 'T', -314.5, 0.5),
      rib('c3', 'y1', 2, -434.5, 0.5),
      ['y1', 'y11', -1, 'L', 'R', 2],
      bone('c3', 'B', -434.5, 0.5),
    ],
  },
  {
    name: 'a folded category sits 72 from the spine, without ribs',
    tree: 'h(c1-(x1 x2))',
    // bone(72) = -84 - 72 * 0.55 = -123.6
    nodes: [['h', -60, 0, 0, null, 1, 'L', -1, 'kids'], ['c1', -183.6, -91, 1, 'h', 1, 'L', 0, 'folded']],
    edges: [bone('c1', 'B', -84, 0.55)],
  },
  {
    // A tall cause: its block's top is its box's top; the next cause starts 14 below its bottom.
    name: 'measured boxes below the spine',
    tree: 'h(c0 c1(x1 x2))',
    sizes: sizes({ h: [100, 50], c0: [80, 30], x1: [40, 60], c1: [90, 20] }),
    options: { fishboneRunPerRise: 0 },
    nodes: [
      ['h', -50, 0, 0, null, 1, 'L', -1, 'kids'],
      ['c0', -114, -87, 1, 'h', 1, 'L', 0],
      // c1's bone leaves the spine at -114 - 24 = -138 and stands upright (run 0).
      ['x1', -206, 76, 2, 'c1', 1, 'L', 1],
      ['x2', -286, 139, 2, 'c1', 1, 'L', 1],
      ['c1', -183, 208, 1, 'h', 1, 'L', 1, 'kids'],
    ],
    edges: [bone('c0', 'B', -74, 0), rib('c1', 'x1', 1, -138, 0), rib('c1', 'x2', 1, -138, 0), bone('c1', 'T', -138, 0)],
  },
];

describe('layoutFishbone', () => {
  it.each(cases)('$name', (c) => {
    const root = tree(c.tree);
    expectLayout(root, layoutFishbone(root, c.sizes, c.options), c.nodes, c.edges);
    expectLayout(root, layoutMindTree(root, 'fishbone', c.sizes, c.options), c.nodes, c.edges);
  });
});

describe('fishboneRunFromAngle', () => {
  it.each([
    [60, 0.57735],
    [45, 1],
    [30, 1.73205],
    [90, 0],
  ])('gives the run per rise of a bone at %d degrees', (degrees, run) => {
    expect(fishboneRunFromAngle(degrees)).toBeCloseTo(run, 5);
  });
});
