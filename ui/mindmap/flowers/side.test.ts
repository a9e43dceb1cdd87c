import { describe, expect, it } from 'vitest';
import type { FlowerSide } from './anchors';
import { flowerSideOf } from './side';

const centres = new Map([['p', 200]]);
const centreX = (id: string) => centres.get(id);

describe('the side of a node\'s bloom', () => {
  it.each<[string, string, { depth: number; side: 1 | -1; parentId: string | null }, number, FlowerSide]>([
    ['the root, in any layout', 'radial', { depth: 0, side: 1, parentId: null }, 0, 'top'],
    ['the root of a side map', 'side', { depth: 0, side: 1, parentId: null }, 0, 'top'],
    ['right of the root in a side map: towards its parent', 'side', { depth: 1, side: 1, parentId: 'p' }, 50, 'left'],
    ['left of the root in a side map', 'side', { depth: 2, side: -1, parentId: 'p' }, 900, 'right'],
    ['a right map', 'right', { depth: 1, side: 1, parentId: 'p' }, -500, 'left'],
    ['a left map', 'left', { depth: 3, side: -1, parentId: 'p' }, 500, 'right'],
    ['top-down, right of the parent\'s centre', 'down', { depth: 1, side: 1, parentId: 'p' }, 260, 'left'],
    ['top-down, under the parent\'s centre', 'down', { depth: 1, side: -1, parentId: 'p' }, 200, 'left'],
    ['top-down, left of the parent\'s centre', 'down', { depth: 2, side: 1, parentId: 'p' }, 199, 'right'],
    ['fishbone, left of the parent', 'fishbone', { depth: 1, side: 1, parentId: 'p' }, 10, 'right'],
    ['radial, right of the parent', 'radial', { depth: 1, side: -1, parentId: 'p' }, 201, 'left'],
    ['radial, parent missing: its centre counts as 0', 'radial', { depth: 2, side: 1, parentId: 'gone' }, -1, 'right'],
    ['radial, parent missing, right of 0', 'radial', { depth: 2, side: -1, parentId: 'gone' }, 0, 'left'],
  ])('%s', (_name, direction, node, ownX, expected) => {
    expect(flowerSideOf(direction, node, centreX, ownX)).toBe(expected);
  });
});
