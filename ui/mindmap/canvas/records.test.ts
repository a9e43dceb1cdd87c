import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document/types';
import { layoutMindTree, type NodeSize } from '../layout';
import { NodeHtmlCache } from './nodeHtml';
import { fillMindOptions, layoutOptionsFor, mergeMindLabels } from './options';
import { buildNodeRecords, measureItemOf, unsizedMeasureItems, type MindNodeActions } from './records';

const noop = () => {};
const actions: MindNodeActions = {
  onToggle: noop,
  onCheck: noop,
  onRename: noop,
  onOpenLink: noop,
  onAnchor: noop,
  onMeasure: noop,
  registerFlush: () => noop,
  onEditEnd: noop,
};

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
