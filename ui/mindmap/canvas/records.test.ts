import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document/types';
import { layoutMindTree, type NodeSize } from '../layout';
import { NodeHtmlCache } from './nodeHtml';
import { fillMindOptions, layoutOptionsFor, mergeMindLabels } from './options';
import { buildNodeRecords, buildNodeRecordsSteps, measureItemOf, unsizedMeasureItems, type MindNodeRecord, type RecordContext } from './records';
import { idleActions } from './testModel';

const actions = idleActions;

function tree(): MindNode {
  const leaf = (id: string, topic: string): MindNode => ({ id, topic, children: [] });
  return {
    id: 'r',
    topic: 'Root',
    children: [
      { id: 'a', topic: 'Folded **bold**', expanded: false, children: [leaf('a1', 'hidden')] },
      { id: 'b', topic: 'Open', children: [leaf('b1', 'sized'), { ...leaf('b2', 'task'), metadata: { kind: 'list', task: 'todo' } }] },
    ],
  } as MindNode;
}

describe('unsizedMeasureItems', () => {
  it.each([
    { direction: 'fishbone', showNodeNumbers: true, circularDepth: 1, sized: ['b1'], expected: ['r', 'a', 'b', 'b2'] },
    { direction: 'right', showNodeNumbers: false, circularDepth: 2, sized: [], expected: ['r', 'a', 'b', 'b1', 'b2'] },
    { direction: 'down', showNodeNumbers: true, circularDepth: 0, sized: ['r', 'a', 'b', 'b1', 'b2'], expected: [] },
    { direction: 'right', showNodeNumbers: false, circularDepth: 1, sized: ['a'], expected: ['r', 'b', 'b1', 'b2'], flowers: true },
  ])('$direction: the shown nodes without a size, measured as their records will be drawn', ({ direction, showNodeNumbers, circularDepth, sized, expected, flowers }) => {
    const root = tree();
    const options = fillMindOptions({ showNodeNumbers, circularDepth });
    const html = new NodeHtmlCache();
    const sizes = new Map<string, NodeSize>(sized.map((id) => [id, { width: 50, height: 20 }]));
    const found = unsizedMeasureItems(root, sizes, { direction, options, html, flowers });
    expect(found.map((entry) => entry.id).sort()).toEqual([...expected].sort());
    // The records built after the layout measure the same: the canvas then lays the map out once.
    const ctx = { direction, options, labels: mergeMindLabels(undefined), readOnly: false, selectedId: null, editRequest: null, html, actions, flowers };
    const records = buildNodeRecords(layoutMindTree(root, direction, sizes, layoutOptionsFor(options, flowers)), sizes, ctx);
    for (const { id, item } of found) expect(item, id).toEqual(measureItemOf(records.find((record) => record.id === id)!.data));
  });
});

describe('unsizedMeasureItems after a rename', () => {
  it.each([
    ['a renamed leaf', 'b1', 'a longer topic', ['b1']],
    ['a renamed parent', 'b', 'Opened', ['b']],
    ['a node given its own topic again', 'b1', 'sized', []],
  ])('%s is measured again ahead of the layout, and no other node', (_name, id, topic, expected) => {
    const root = tree();
    const options = fillMindOptions({});
    const html = new NodeHtmlCache();
    const ctx = { direction: 'right', options, labels: mergeMindLabels(undefined), readOnly: false, selectedId: null, editRequest: null, html, actions };
    const all = ['r', 'a', 'b', 'b1', 'b2'];
    const sizes = new Map<string, NodeSize>(all.map((known) => [known, { width: 50, height: 20 }]));
    const layout = layoutMindTree(root, 'right', sizes, layoutOptionsFor(options));
    buildNodeRecords(layout, sizes, ctx);
    expect(unsizedMeasureItems(root, sizes, ctx)).toEqual([]);
    const node = layout.nodes.find((laidOut) => laidOut.id === id)!.obj;
    node.topic = topic;
    const found = unsizedMeasureItems(root, sizes, ctx);
    expect(found.map((entry) => entry.id)).toEqual(expected);
    // Once its record is made again, its size is taken as the new topic's.
    buildNodeRecords(layoutMindTree(root, 'right', sizes, layoutOptionsFor(options)), sizes, ctx);
    expect(unsizedMeasureItems(root, sizes, ctx)).toEqual([]);
  });
});

describe('buildNodeRecordsSteps', () => {
  it('pauses every few thousand records and gives the records buildNodeRecords gives', () => {
    const root = { id: 'r', topic: 'Root', children: Array.from({ length: 12_000 }, (_, i) => ({ id: `n${i}`, topic: `node ${i % 7}`, children: [] })) } as MindNode;
    const options = fillMindOptions({});
    const ctx = { direction: 'right', options, labels: mergeMindLabels(undefined), readOnly: false, selectedId: 'n5', editRequest: null, html: new NodeHtmlCache(), actions };
    const layout = layoutMindTree(root, 'right', new Map(), layoutOptionsFor(options));
    const steps = buildNodeRecordsSteps(layout, new Map(), ctx);
    const pauses: number[] = [];
    let step = steps.next();
    for (; !step.done; step = steps.next()) pauses.push(step.value);
    expect(pauses.length).toBeGreaterThan(1);
    expect(pauses.every((share, i) => share > 0 && share < 1 && (i === 0 || share > pauses[i - 1]!))).toBe(true);
    expect(step.value).toEqual(buildNodeRecords(layout, new Map(), ctx));
  });
});

describe('flower mode in the records', () => {
  it.each([
    ['side', { r: 'top', a: 'left', b: 'right', b1: 'right', b2: 'right' }],
    ['down', { r: 'top', a: 'right', b: 'left', b1: 'right', b2: 'left' }],
  ])('%s: each bloom on the side facing the parent, no radial look', (direction, sides) => {
    const options = fillMindOptions({});
    // Wide enough that a child's centre lies off its parent's in the top-down layout.
    const sizes = new Map<string, NodeSize>(['r', 'a', 'b', 'b1', 'b2'].map((id) => [id, { width: 120, height: 30 }]));
    const ctx = { direction, options, labels: mergeMindLabels(undefined), readOnly: false, selectedId: null, editRequest: null, html: new NodeHtmlCache(), actions, flowers: true };
    const records = buildNodeRecords(layoutMindTree(tree(), direction, sizes, layoutOptionsFor(options, true)), sizes, ctx);
    expect(Object.fromEntries(records.map((record) => [record.id, record.data.flowerSide]))).toEqual(sides);
    expect(records.every((record) => !record.data.radial)).toBe(true);
    const plain = buildNodeRecords(layoutMindTree(tree(), direction, sizes, layoutOptionsFor(options)), sizes, { ...ctx, flowers: false });
    expect(plain.map((record) => record.data.flowerSide)).toEqual(plain.map(() => undefined));
  });
});

describe('buildNodeRecords with the previous records', () => {
  const options = fillMindOptions({ showNodeNumbers: false, circularDepth: 1 });
  const labels = mergeMindLabels(undefined);
  const html = new NodeHtmlCache();
  const context = (over: Partial<RecordContext> = {}): RecordContext => ({
    direction: 'right',
    options,
    labels,
    readOnly: false,
    selectedId: null,
    editRequest: null,
    html,
    actions,
    ...over,
  });
  const size = { width: 60, height: 20 };
  const build = (root: MindNode, ctx: RecordContext, previous?: MindNodeRecord[], sizes = new Map<string, NodeSize>()) =>
    buildNodeRecords(
      layoutMindTree(root, ctx.direction, sizes, layoutOptionsFor(ctx.options, ctx.flowers)),
      sizes,
      ctx,
      previous && new Map(previous.map((record) => [record.id, record])),
    );
  // What became of each record: the very same one, a new record around the same data, or all new.
  const fate = (before: MindNodeRecord[], after: MindNodeRecord[]) =>
    Object.fromEntries(
      after.map((record) => {
        const old = before.find((r) => r.id === record.id);
        return [record.id, record === old ? 'same' : record.data === old?.data ? 'moved' : 'new'];
      }),
    );

  it.each([
    { name: 'nothing changed', change: (_root: MindNode) => {}, over: {}, expected: { r: 'same', a: 'same', b: 'same', b1: 'same', b2: 'same' } },
    {
      name: 'a leaf renamed',
      change: (root: MindNode) => {
        root.children[1]!.children[0]!.topic = 'renamed';
      },
      over: {},
      expected: { r: 'same', a: 'same', b: 'same', b1: 'new', b2: 'same' },
    },
    {
      name: 'a task ticked',
      change: (root: MindNode) => {
        root.children[1]!.children[1]!.metadata = { kind: 'list', level: 0, content: '', task: 'done' };
      },
      over: {},
      expected: { r: 'same', a: 'same', b: 'same', b1: 'same', b2: 'new' },
    },
    {
      name: 'a node selected',
      change: (_root: MindNode) => {},
      over: { selectedId: 'a' },
      expected: { r: 'same', a: 'moved', b: 'same', b1: 'same', b2: 'same' },
    },
    { name: 'read-only', change: (_root: MindNode) => {}, over: { readOnly: true }, expected: { r: 'new', a: 'new', b: 'new', b1: 'new', b2: 'new' } },
    { name: 'flower mode on', change: (_root: MindNode) => {}, over: { flowers: true }, expected: { r: 'new', a: 'new', b: 'new', b1: 'new', b2: 'new' } },
    {
      name: 'a folded branch opened',
      change: (root: MindNode) => {
        root.children[0]!.expanded = true;
      },
      over: {},
      // The child is as tall as its parent: the slot, and so the branch below, stays where it was.
      expected: { r: 'same', a: 'new', a1: 'new', b: 'same', b1: 'same', b2: 'same' },
    },
  ])('$name', ({ change, over, expected }) => {
    const root = tree();
    const before = build(root, context());
    change(root);
    const ctx = context(over);
    const after = build(root, ctx, before);
    expect(fate(before, after)).toEqual(expected);
    // Whatever was kept, the records equal those made afresh.
    expect(after).toEqual(build(root, ctx));
  });

  it('takes a new size: the record is new, its data kept', () => {
    const root = tree();
    const before = build(root, context());
    const after = build(root, context(), before, new Map([['b1', size]]));
    expect(fate(before, after)).toMatchObject({ r: 'same', b1: 'moved' });
    expect(after.find((record) => record.id === 'b1')!.measured).toEqual(size);
  });

  it('keeps a copy made elsewhere only while it equals the new record', () => {
    const root = tree();
    const before = build(root, context());
    const copies = before.map((record) => ({ ...record, data: { ...record.data } }));
    copies[1] = { ...copies[1]!, dragging: true };
    const after = build(root, context(), copies);
    expect(after.map((record, i) => record === copies[i])).toEqual([true, false, true, true, true]);
    expect(after).toEqual(build(root, context()));
  });
});
