import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document/types';
import { EMIT_STEP } from './emit';
import { layoutFishbone, layoutHorizontal, layoutMindTreeSteps, layoutRadial, layoutTopDown } from './index';
import { seeded } from './layout.test-support';
import type { LayoutOptions, MindLayout, NodeSize } from './types';

/** A tree of exactly `count` nodes, each under a random earlier one, with random sizes; every seventh branch folded when `folds`. */
function tree(count: number, folds: boolean): { root: MindNode; sizes: Map<string, NodeSize> } {
  const random = seeded(count + (folds ? 1 : 0));
  const all: MindNode[] = [];
  const sizes = new Map<string, NodeSize>();
  for (let i = 0; i < count; i++) {
    const node: MindNode = { topic: `t${i}`, id: `n${i}`, children: [] };
    if (i > 0) all[Math.floor(random() * i)]!.children.push(node);
    all.push(node);
    sizes.set(node.id, { width: 20 + Math.round(random() * 200), height: 20 + Math.round(random() * 60) });
  }
  if (folds) all.forEach((node, i) => i > 0 && i % 7 === 0 && node.children.length > 0 && (node.expanded = false));
  return { root: all[0]!, sizes };
}

const OPTIONS: LayoutOptions = { hGap: 40, vGap: 12, circularDepth: 2, fishboneRunPerRise: 0.5 };

/** Each direction's own layout function, run at once. */
const AT_ONCE: Record<string, (root: MindNode, sizes: Map<string, NodeSize>, previous?: MindLayout) => MindLayout> = {
  right: (root, sizes, previous) => layoutHorizontal(root, 'right', sizes, OPTIONS, previous),
  left: (root, sizes, previous) => layoutHorizontal(root, 'left', sizes, OPTIONS, previous),
  side: (root, sizes, previous) => layoutHorizontal(root, 'side', sizes, OPTIONS, previous),
  down: (root, sizes, previous) => layoutTopDown(root, sizes, OPTIONS, previous),
  radial: (root, sizes, previous) => layoutRadial(root, sizes, OPTIONS, previous),
  fishbone: (root, sizes) => layoutFishbone(root, sizes, OPTIONS),
};

/** The steps run one at a time, with the shares they gave. */
function stepwise(root: MindNode, direction: string, sizes: Map<string, NodeSize>, previous?: MindLayout) {
  const shares: number[] = [];
  const steps = layoutMindTreeSteps(root, direction, sizes, OPTIONS, previous);
  for (;;) {
    const step = steps.next();
    if (step.done) return { layout: step.value, shares };
    shares.push(step.value);
  }
}

const COUNTS = [1, 2, 300, EMIT_STEP - 1, EMIT_STEP, EMIT_STEP + 1, 2 * EMIT_STEP + 3];

describe('layoutMindTreeSteps', () => {
  it.each(COUNTS.flatMap((count) => Object.keys(AT_ONCE).flatMap((direction) => [false, true].map((folds) => [count, direction, folds] as const))))(
    '%i nodes, %s, folded branches %s: the same layout as at once, with rising shares below 1',
    (count, direction, folds) => {
      const { root, sizes } = tree(count, folds);
      const { layout, shares } = stepwise(root, direction, sizes);
      expect(layout).toEqual(AT_ONCE[direction]!(root, sizes));
      expect(shares.every((share, i) => share > 0 && share < 1 && (i === 0 || share > shares[i - 1]!))).toBe(true);
    },
  );

  it.each([
    ['right', false],
    ['down', false],
    ['radial', false],
    ['right', true],
    ['radial', true],
  ] as const)('%s, a node grown %s: hands out again the records of the last layout that still hold, as at once', (direction, grown) => {
    const { root, sizes } = tree(2 * EMIT_STEP + 3, false);
    const before = stepwise(root, direction, sizes).layout;
    if (grown) sizes.set(`n${2 * EMIT_STEP}`, { width: 999, height: 99 });
    const { layout } = stepwise(root, direction, sizes, before);
    const atOnce = AT_ONCE[direction]!(root, sizes, before);
    expect(layout).toEqual(atOnce);
    const kept = (made: MindLayout) => made.nodes.map((node, i) => node === before.nodes[i]);
    expect(kept(layout)).toEqual(kept(atOnce));
    if (!grown) expect(kept(layout).every(Boolean)).toBe(true);
  });
});
