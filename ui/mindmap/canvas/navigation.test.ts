import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document';
import { navigationTarget, type NavDirection, type NavRecord } from './navigation';

/** A tree from nested [id, children] pairs. */
type Shape = [string, Shape[]?];

function tree([id, children = []]: Shape): MindNode {
  return { id, topic: id, children: children.map(tree) };
}

/** Records from [id, x, y, side]; every node is 40 wide. */
function records(rows: [string, number, number, 1 | -1][]): NavRecord[] {
  return rows.map(([id, x, y, side]) => ({ id, position: { x, y }, measured: { width: 40, height: 20 }, data: { side } }));
}

// A both-sides map: a and b right of the root, c left; a holds a1 and a2, b holds b1.
const SIDE_TREE = tree(['root', [['a', [['a1'], ['a2']]], ['b', [['b1']]], ['c', [['c1']]]]]);
const SIDE_RECORDS = records([
  ['root', 0, 0, 1],
  ['a', 100, -60, 1],
  ['a1', 200, -80, 1],
  ['a2', 200, -40, 1],
  ['b', 100, 30, 1],
  ['b1', 200, 30, 1],
  ['c', -100, 10, -1],
  ['c1', -200, 10, -1],
]);

describe('moving the selection on a side map', () => {
  it.each<[string, string | null, NavDirection, string | null]>([
    ['no selection picks the root', null, 'down', 'root'],
    ['right from the root: the right child nearest in height', 'root', 'right', 'b'],
    ['left from the root: the left child', 'root', 'left', 'c'],
    ['left from a right child: back to the root', 'b', 'left', 'root'],
    ['right from a right child: its child nearest in height', 'a', 'right', 'a1'],
    ['left from a left child: its child', 'c', 'left', 'c1'],
    ['right from a left child: its parent', 'c1', 'right', 'c'],
    ['right from a leaf: nowhere', 'b1', 'right', null],
    ['down into the next branch, never its own children', 'a', 'down', 'b'],
    ['down from a deep node skips its ancestor', 'a2', 'down', 'b1'],
    ['down from a child above its parent passes the parent by', 'a1', 'down', 'a2'],
    ['up from a deep node: the nearer cousin above', 'b1', 'up', 'a2'],
    ['up never leaves its side', 'c', 'up', null],
    ['down from the root: nowhere', 'root', 'down', null],
  ])('%s', (_name, selected, direction, expected) => {
    expect(navigationTarget(SIDE_TREE, selected, SIDE_RECORDS, 'side', direction)).toBe(expected);
  });

  it('a folded node offers no children', () => {
    const folded = tree(['root', [['a', [['a1']]]]]);
    folded.children[0]!.expanded = false;
    const rows = records([
      ['root', 0, 0, 1],
      ['a', 100, 0, 1],
      ['a1', 200, 0, 1],
    ]);
    expect(navigationTarget(folded, 'a', rows, 'right', 'right')).toBeNull();
  });

  it('with no drawn place, up and down stay and left and right take the first candidate', () => {
    expect(navigationTarget(SIDE_TREE, 'a', [], 'side', 'down')).toBeNull();
    expect(navigationTarget(SIDE_TREE, 'a', [], 'side', 'right')).toBe('a1');
  });
});

describe('ties when moving up and down', () => {
  // s, x and v are children of the root, y a grandchild under z; rows give the places of x, v and y.
  const root = tree(['root', [['s'], ['x'], ['z', [['y']]], ['v']]]);
  it.each<[string, [number, number], [number, number], [number, number], string]>([
    ['the smaller depth difference first', [500, 50], [100, 400], [300, 50], 'x'],
    ['then the smaller horizontal distance', [500, 50], [300, 50], [100, 400], 'v'],
    ['then tree order', [300, 50], [300, 50], [300, 50], 'x'],
    ['nodes within half a pixel count as level', [300, 0.4], [300, 50], [100, 400], 'v'],
  ])('%s', (_name, [xx, xy], [vx, vy], [yx, yy], expected) => {
    const placed = records([
      ['root', 0, 0, 1],
      ['s', 100, 0, 1],
      ['z', 100, 300, 1],
      ['x', xx, xy, 1],
      ['v', vx, vy, 1],
      ['y', yx, yy, 1],
    ]);
    expect(navigationTarget(root, 's', placed, 'side', 'down')).toBe(expected);
  });
});

describe('moving the selection on a top-down map', () => {
  // Tree order at depth 2: a1, a2, b1; at depth 1: a, b.
  const root = tree(['root', [['a', [['a1'], ['a2']]], ['b', [['b1']]]]]);
  const placed = records([
    ['root', 0, 0, 1],
    ['a', -100, 80, 1],
    ['b', 100, 80, 1],
    ['a1', -150, 160, 1],
    ['a2', -50, 160, 1],
    ['b1', 100, 160, 1],
  ]);
  it.each<[string, NavDirection, string | null]>([
    ['a1', 'down', 'a2'],
    ['a2', 'down', 'b1'],
    ['b1', 'down', null],
    ['b1', 'up', 'a2'],
    ['a', 'down', 'b'],
    ['a', 'up', null],
    ['root', 'down', null],
  ])('%s %s', (selected, direction, expected) => {
    expect(navigationTarget(root, selected, placed, 'down', direction)).toBe(expected);
  });
});
