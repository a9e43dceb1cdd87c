import { describe, expect, it } from 'vitest';
import { branchPalette } from '../core';
import type { LayoutEdge } from '../layout';
import type { MindNode } from '../../document/types';
import { layoutMindTree } from '../layout';
import { edgeTypeFor, fishbonePath, handlesByIndex, toFlowEdges } from './edges';
import { fillMindOptions } from './options';

const shapes = fillMindOptions({ edgeShape: 'curve', structuredEdgeShape: 'step' });

describe('edgeTypeFor', () => {
  it.each([
    ['left', 'curve'],
    ['right', 'curve'],
    ['side', 'curve'],
    ['down', 'step'],
    ['fishbone', 'straight'],
    ['radial', 'straight'],
  ])('%s draws %s lines', (direction, shape) => {
    expect(edgeTypeFor(direction, shapes)).toBe(shape);
  });

  it('follows the two shape settings', () => {
    const other = fillMindOptions({ edgeShape: 'step', structuredEdgeShape: 'straight' });
    expect([edgeTypeFor('side', other), edgeTypeFor('down', other)]).toEqual(['step', 'straight']);
  });
});

const edge = (over: Partial<LayoutEdge>): LayoutEdge => ({
  id: 'a->b',
  source: 'a',
  target: 'b',
  side: 1,
  sourceSide: 'R',
  targetSide: 'L',
  branchIndex: 0,
  ...over,
});

describe('toFlowEdges', () => {
  it('joins the named points in the branch colour, never deletable', () => {
    const [plain, down, centre] = toFlowEdges(
      [edge({}), edge({ id: 'b->c', sourceSide: 'B', targetSide: 'T', branchIndex: 11 }), edge({ id: 'c->d', sourceSide: 'C', targetSide: 'C', branchIndex: -1 })],
      '#123456',
      true,
      'step',
    );
    expect(plain).toMatchObject({ sourceHandle: 'right-source', targetHandle: 'left-target', type: 'smoothstep', deletable: false });
    expect(plain!.style).toEqual({ stroke: branchPalette[0] });
    expect(down).toMatchObject({ sourceHandle: 'bottom-source', targetHandle: 'top-target', style: { stroke: branchPalette[1] } });
    expect(centre).toMatchObject({ sourceHandle: 'center-source', targetHandle: 'center-target', style: { stroke: '#123456' } });
  });

  it.each([
    ['curve', 'default'],
    ['straight', 'straight'],
  ] as const)('gives %s edges the canvas type %s', (shape, type) => {
    expect(toFlowEdges([edge({})], '#123456', false, shape)[0]).toMatchObject({ type, style: { stroke: '#123456' } });
  });

  it('makes bones and ribs fishbone edges with their class and data', () => {
    const [bone, rib] = toFlowEdges(
      [edge({ kind: 'bone', baseX: 40, runPerRise: 0.5 }), edge({ id: 'b->c', kind: 'rib', baseX: 40, runPerRise: 0.5 })],
      '#123456',
      true,
      'curve',
    );
    expect(bone).toMatchObject({ type: 'fishbone', className: 'fish-bone-edge', data: { kind: 'bone', baseX: 40, runPerRise: 0.5 }, deletable: false });
    expect(rib).toMatchObject({ type: 'fishbone', className: 'fish-rib-edge', data: { kind: 'rib' } });
  });
});

describe('toFlowEdges with the previous records', () => {
  const bone = edge({ id: 'h->c', kind: 'bone', baseX: 10, runPerRise: 0.5 });
  const build = (list: LayoutEdge[], previous?: ReturnType<typeof toFlowEdges>, colorful = true) =>
    toFlowEdges(list, '#123456', colorful, 'curve', previous && new Map(previous.map((record) => [record.id, record])));

  it.each([
    { name: 'the same edge', next: edge({}), kept: true },
    { name: 'another branch colour', next: edge({ branchIndex: 1 }), kept: false },
    { name: 'another connection point', next: edge({ sourceSide: 'B' }), kept: false },
    { name: 'another target', next: edge({ target: 'c' }), kept: false },
    { name: 'a fishbone edge of the same id', next: edge({ kind: 'rib', baseX: 0, runPerRise: 0.5 }), kept: false },
  ])('$name: kept $kept', ({ next, kept }) => {
    const before = build([edge({})]);
    const after = build([next], before);
    expect(after[0] === before[0]).toBe(kept);
    expect(after).toEqual(build([next]));
  });

  it('keeps an unchanged fishbone edge and remakes one whose bone moved', () => {
    const before = build([bone]);
    expect(build([bone], before)[0]).toBe(before[0]);
    const moved = { ...bone, baseX: 12 };
    const after = build([moved], before);
    expect(after[0]).not.toBe(before[0]);
    expect(after).toEqual(build([moved]));
  });

  it('keeps a copy made elsewhere only while it equals the new record', () => {
    const [made] = build([edge({})]);
    expect(build([edge({})], [{ ...made! }])[0]).toEqual(made);
    const selected = { ...made!, selected: true };
    expect(build([edge({})], [selected])[0]).not.toBe(selected);
  });
});

describe('fishbonePath', () => {
  it.each([
    ['a bone runs along the spine, then to its category', 200, 0, 80, -60, { kind: 'bone', baseX: 120, runPerRise: 0.5 }, 'M 200,0 L 120,0 L 80,-60'],
    ['a rib runs level to the bone', 200, 0, 30, -40, { kind: 'rib', baseX: 120, runPerRise: 0.5 }, 'M 30,-40 L 100,-40'],
    ['a rib below the spine measures its height the same', 200, 0, 30, 40, { kind: 'rib', baseX: 120, runPerRise: 0.5 }, 'M 30,40 L 100,40'],
    ['without data a bone leaves from the source', 200, 0, 80, -60, undefined, 'M 200,0 L 200,0 L 80,-60'],
    ['a rib without a run uses 0.55', 200, 0, 30, -100, { kind: 'rib', baseX: 120 }, 'M 30,-100 L 65,-100'],
  ] as const)('%s', (_name, sx, sy, tx, ty, data, path) => {
    expect(fishbonePath(sx, sy, tx, ty, data)).toBe(path);
  });
});

describe('handlesByIndex', () => {
  const tree: MindNode = {
    id: 'r',
    topic: 'root',
    children: [
      { id: 'a', topic: 'a', children: [{ id: 'a1', topic: 'a1', children: [] }] },
      { id: 'b', topic: 'b', children: [{ id: 'b1', topic: 'b1', children: [] }, { id: 'b2', topic: 'b2', children: [] }] },
      { id: 'c', topic: 'c', children: [] },
    ],
  };

  // The edges as the layouts list them, and in another order, where each end is found by id.
  it.each(['left', 'right', 'side', 'down', 'fishbone', 'radial'].flatMap((direction) => [[direction, false], [direction, true]] as const))(
    'gives every %s node exactly the points its edges join (edges reversed: %s)',
    (direction, reversed) => {
      const laidOut = layoutMindTree(tree, direction);
      const layout = { nodes: laidOut.nodes, edges: reversed ? [...laidOut.edges].reverse() : laidOut.edges };
      const handlesAt = handlesByIndex(layout);
      const needed = new Map<string, Set<string>>();
      for (const flow of toFlowEdges(layout.edges, '#123456', false, 'curve')) {
        for (const [id, handle] of [[flow.source, flow.sourceHandle!], [flow.target, flow.targetHandle!]] as const) {
          needed.set(id, (needed.get(id) ?? new Set()).add(handle));
        }
      }
      layout.nodes.forEach((node, i) => expect(handlesAt(i)).toEqual(Array.from(needed.get(node.id)!).sort()));
    },
  );

  it.each([
    ['a leaf of a right map: one target', 'right', 'c', ['left-target']],
    ['a parent of a right map: its target and its source', 'right', 'b', ['left-target', 'right-source']],
    ['the root of a side map: sources on both sides', 'side', 'r', ['left-source', 'right-source']],
    ['a parent of a down map', 'down', 'a', ['bottom-source', 'top-target']],
    ['a radial parent: the centre both ways', 'radial', 'b', ['center-source', 'center-target']],
  ] as const)('%s', (_name, direction, id, expected) => {
    const layout = layoutMindTree(tree, direction);
    expect(handlesByIndex(layout)(layout.nodes.findIndex((node) => node.id === id))).toEqual(expected);
  });
});
