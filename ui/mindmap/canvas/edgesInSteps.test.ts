import { describe, expect, it } from 'vitest';
import type { LayoutEdge, MindLayout } from '../layout';
import { toFlowEdges } from './edges';
import { EDGE_STEP, freshEdgesSteps } from './edgesInSteps';

/** A layout of `count` edges over the branches of a root, some fishbone ribs among them. */
function layout(count: number): MindLayout {
  const edges: LayoutEdge[] = Array.from({ length: count }, (_, i) => ({
    id: `r->n${i}`,
    source: 'r',
    target: `n${i}`,
    side: i % 3 === 0 ? -1 : 1,
    sourceSide: i % 3 === 0 ? 'L' : 'R',
    targetSide: i % 3 === 0 ? 'R' : 'L',
    branchIndex: i % 11,
    ...(i % 7 === 0 ? { kind: 'rib' as const, baseX: i, runPerRise: 0.5 } : {}),
  }));
  return { nodes: [], edges };
}

const make = (made: MindLayout) => toFlowEdges(made.edges, '#4a7cf0', true, 'curve');

describe('freshEdgesSteps', () => {
  it.each([0, 1, EDGE_STEP - 1, EDGE_STEP, EDGE_STEP + 1, 3 * EDGE_STEP + 7])('%i edges: the records made at once, with rising shares below 1', (count) => {
    const laidOut = layout(count);
    const steps = freshEdgesSteps(laidOut, make);
    const shares: number[] = [];
    let step = steps.next();
    for (; !step.done; step = steps.next()) shares.push(step.value);
    expect(step.value).toEqual(make(laidOut));
    expect(shares).toHaveLength(Math.max(0, Math.ceil(count / EDGE_STEP) - 1));
    expect(shares.every((share, i) => share > 0 && share < 1 && (i === 0 || share > shares[i - 1]!))).toBe(true);
  });
});
