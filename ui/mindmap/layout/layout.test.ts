import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document/types';
import { mindDirections } from '../directions';
import { isMindDirection, layoutMindTree } from './index';
import { chain, randomTree, seeded, shownNodes } from './layout.test-support';
import type { LayoutNode, LayoutOptions, MindLayout, NodeSize } from './types';

const SEEDS = Array.from({ length: 12 }, (_, k) => 101 + k * 7919);
const TREES_PER_SEED = 25;

/** Random trees with random sizes and options, the same for the same seed. */
function* randomCases(seed: number): Generator<{ root: MindNode; sizes: Map<string, NodeSize>; options: LayoutOptions }> {
  const random = seeded(seed);
  for (let t = 0; t < TREES_PER_SEED; t++) {
    const { root, sizes } = randomTree(random, 60);
    const options: LayoutOptions = {
      hGap: Math.round(random() * 80),
      vGap: Math.round(random() * 40),
      circularDepth: Math.floor(random() * 4),
      fishboneRunPerRise: random(),
    };
    yield { root, sizes, options };
  }
}

function box(node: LayoutNode, sizes: ReadonlyMap<string, NodeSize>) {
  const size = sizes.get(node.id) ?? { width: 120, height: 38 };
  return { left: node.x, right: node.x + size.width, top: node.y - size.height / 2, bottom: node.y + size.height / 2 };
}

/** Pairs of boxes that share more than a sliver of area. */
function overlaps(layout: MindLayout, sizes: ReadonlyMap<string, NodeSize>): string[] {
  const boxes = layout.nodes.map((n) => box(n, sizes));
  const found: string[] = [];
  const EPS = 1e-6;
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i]!;
      const b = boxes[j]!;
      if (a.left < b.right - EPS && b.left < a.right - EPS && a.top < b.bottom - EPS && b.top < a.bottom - EPS) {
        found.push(`${layout.nodes[i]!.id} × ${layout.nodes[j]!.id}`);
      }
    }
  }
  return found;
}

/** Each shown node once (pre-order but for the fishbone), one edge into each non-root node from a listed parent. */
function expectWellFormed(root: MindNode, layout: MindLayout, direction: string) {
  const shown = shownNodes(root);
  const ids = layout.nodes.map((n) => n.id);
  if (direction === 'fishbone') expect([...ids].sort()).toEqual(shown.map((n) => n.id).sort());
  else expect(ids).toEqual(shown.map((n) => n.id));
  expect(layout.edges).toHaveLength(layout.nodes.length - 1);
  const position = new Map(layout.nodes.map((n, i) => [n.id, i]));
  const edgeInto = new Map(layout.edges.map((e) => [e.target, e]));
  for (const node of layout.nodes) {
    expect(Number.isFinite(node.x) && Number.isFinite(node.y), node.id).toBe(true);
    if (node.parentId === null) continue;
    const edge = edgeInto.get(node.id)!;
    expect(edge.source, node.id).toBe(node.parentId);
    expect(position.has(node.parentId), node.id).toBe(true);
    if (direction !== 'fishbone') expect(position.get(node.parentId)!, node.id).toBeLessThan(position.get(node.id)!);
  }
}

describe('layouts of random trees', () => {
  it.each(SEEDS)('no two boxes overlap in the left, right, side and down layouts (seed %d)', (seed) => {
    for (const { root, sizes, options } of randomCases(seed)) {
      for (const direction of ['left', 'right', 'side', 'down']) {
        const layout = layoutMindTree(root, direction, sizes, options);
        expect(overlaps(layout, sizes), `${direction}, ${shownNodes(root).length} nodes`).toEqual([]);
      }
    }
  });

  it.each(SEEDS)('every direction lists each shown node once and leaves the tree as it was (seed %d)', (seed) => {
    for (const { root, sizes, options } of randomCases(seed)) {
      const before = structuredClone(root);
      for (const direction of mindDirections) {
        const layout = layoutMindTree(root, direction, sizes, options);
        expectWellFormed(root, layout, direction);
        for (const node of layout.nodes) expect(node.obj.id).toBe(node.id);
      }
      expect(root).toEqual(before);
    }
  });
});

describe('a chain 5,000 deep', () => {
  const root = chain(5000);
  it.each(mindDirections)('lays out in the %s direction without running out of stack', (direction) => {
    const layout = layoutMindTree(root, direction);
    expect(layout.nodes).toHaveLength(5000);
    expectWellFormed(root, layout, direction);
    expect(layout.nodes.map((n) => n.depth)).toEqual(Array.from({ length: 5000 }, (_, k) => (direction !== 'fishbone' ? k : k === 0 ? 0 : k === 4999 ? 1 : k + 1)));
  });
});

describe('isMindDirection', () => {
  it.each([
    ['radial', true],
    ['side', true],
    ['Radial', false],
    ['up', false],
    [undefined, false],
    [3, false],
  ])('%j → %s', (value, expected) => {
    expect(isMindDirection(value)).toBe(expected);
  });
});
