import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document';
import { DRAG_ORIGIN_ID, findDropTarget, nearestNode, type DropRecord, type DropTarget, type DropTree } from './dropTarget';
import { parentOf } from './edits';
import { createCanvasModel, rebuildIndex } from './model';

/** A tree from nested [id, children] pairs; the topic is the id. */
type Shape = [string, Shape[]?];

function tree([id, children = []]: Shape): MindNode {
  return { id, topic: id, children: children.map(tree) };
}

function dropTree(shape: Shape): DropTree {
  const model = createCanvasModel();
  model.root = tree(shape);
  rebuildIndex(model);
  return { root: model.root, index: model.index, parentOf: (id) => parentOf(model, id) };
}

// root — a (a1 (a1x), a2), b (b1), c (c1)
const TREE = dropTree(['root', [['a', [['a1', [['a1x']]], ['a2']]], ['b', [['b1']]], ['c', [['c1']]]]]);

/** Records 100 × 20 at [id, x, y], y being the vertical centre; b1 has not been measured. */
const RECORDS: DropRecord[] = (
  [
    ['root', 0, 0],
    ['a', 200, -100],
    ['a1', 400, -120],
    ['a1x', 600, -120],
    ['a2', 400, -80],
    ['b', 200, 0],
    ['b1', 400, 40],
    ['c', 200, 100],
    ['c1', 400, 100],
  ] as const
).map(([id, x, y]) => (id === 'b1' ? { id, position: { x, y } } : { id, position: { x, y }, measured: { width: 100, height: 20 } }));

/** The dragged node `id`, 100 × 20, with its centre at share `r` of the height of the node `over` (by its measured 20 px). */
function over(id: string, overId: string, r: number): DropRecord {
  const target = RECORDS.find((record) => record.id === overId)!;
  return { id, position: { x: target.position.x, y: target.position.y - 10 + 20 * r }, measured: { width: 100, height: 20 } };
}

describe('where a dragged node would drop', () => {
  it.each<[string, DropRecord, DropTarget | null]>([
    ['the upper 30 %: before', over('a2', 'b', 0.29), { id: 'b', mode: 'before' }],
    ['just below it: as a child', over('a2', 'b', 0.31), { id: 'b', mode: 'child' }],
    ['the middle: as a child', over('a2', 'b', 0.5), { id: 'b', mode: 'child' }],
    ['the lower 30 %: after', over('a2', 'b', 0.71), { id: 'b', mode: 'after' }],
    ['any zone of the root: as its child', over('a2', 'root', 0.05), { id: 'root', mode: 'child' }],
    ['the root, lower zone', over('a2', 'root', 0.95), { id: 'root', mode: 'child' }],
    ['its own child: nothing', over('a', 'a1', 0.5), null],
    ['its own grandchild: nothing', over('a', 'a1x', 0.9), null],
    ['the middle of its own parent: nothing', over('a1', 'a', 0.5), null],
    ['the upper zone of its own parent: before it', over('a1', 'a', 0.1), { id: 'a', mode: 'before' }],
    ['beside its own parent, among the parent\'s siblings', over('a1', 'b', 0.9), { id: 'b', mode: 'after' }],
    ['the root itself: never', over('root', 'b', 0.5), null],
    ['an unknown node: never', over('zz', 'b', 0.5), null],
    ['nothing overlapping: nothing', { id: 'a2', position: { x: 900, y: 900 }, measured: { width: 100, height: 20 } }, null],
  ])('%s', (_name, dragged, expected) => {
    expect(findDropTarget(dragged, RECORDS, TREE)).toEqual(expected);
  });

  // b1 is unmeasured: 30 px high, its top 15 px above its centre (40). At y 35 the share is 10/30, a child;
  // counted 20 px high it would be 5/20 and "before".
  it.each<[number, DropTarget['mode']]>([
    [35, 'child'],
    [30, 'before'],
    [49, 'after'],
  ])('an unmeasured target counts 30 px high: centre at %s → %s', (y, mode) => {
    const dragged = { id: 'c1', position: { x: 400, y }, measured: { width: 100, height: 20 } };
    expect(findDropTarget(dragged, RECORDS, TREE)).toEqual({ id: 'b1', mode });
  });

  it('the copy at the old place is never a target', () => {
    const origin = { id: DRAG_ORIGIN_ID, position: { x: 900, y: 900 }, measured: { width: 100, height: 20 } };
    const dragged = { id: 'a2', position: { x: 900, y: 900 }, measured: { width: 100, height: 20 } };
    expect(findDropTarget(dragged, [...RECORDS, origin], TREE)).toBeNull();
  });

  it('a node counts with the size its record carries, drawn or not', () => {
    const wide = RECORDS.map((r) => (r.id === 'c1' ? { ...r, measured: { width: 600, height: 20 } } : r));
    const dragged = { id: 'a2', position: { x: 950, y: 100 }, measured: { width: 40, height: 20 } };
    expect(findDropTarget(dragged, wide, TREE)).toEqual({ id: 'c1', mode: 'child' });
    expect(findDropTarget(dragged, RECORDS, TREE)).toBeNull();
  });
});

describe('the nearest node by centre', () => {
  const at = (id: string, x: number, y: number, width?: number): DropRecord => ({ id, position: { x, y }, ...(width === undefined ? {} : { measured: { width, height: 20 } }) });
  it.each<[string, DropRecord, DropRecord[], string | null]>([
    ['none among none', at('d', 0, 0, 10), [], null],
    ['centres use the width', at('d', 0, 0, 100), [at('p', 0, 0, 20), at('q', 40, 0, 20)], 'q'],
    ['an unmeasured node is a point at its left edge', at('d', 0, 0, 100), [at('p', 0, 0), at('q', 55, 0)], 'q'],
    ['a tie goes to the first', at('d', 0, 0, 0), [at('p', 0, 10, 0), at('q', 0, -10, 0)], 'p'],
  ])('%s', (_name, record, candidates, expected) => {
    expect(nearestNode(record, candidates)?.id ?? null).toBe(expected);
  });
});
