import { describe, expect, it } from 'vitest';
import { mergeTextLines, type Rect } from './mergeTextLines';

const r = (x: number, y: number, width: number, height: number): Rect => ({ x, y, width, height });

describe('mergeTextLines', () => {
  it.each([
    ['a line whose centre lies inside the block joins it', [r(0, 0, 100, 20), r(10, 8, 120, 20)], [r(0, 0, 130, 28)]],
    ['a line whose centre lies below the block starts a new one', [r(0, 0, 100, 20), r(0, 22, 50, 20)], [r(0, 0, 100, 22), r(0, 22, 50, 20)]],
    ['10 px high with a 12 px gap is not stretched', [r(0, 0, 80, 10), r(0, 22, 80, 10)], [r(0, 0, 80, 10), r(0, 22, 80, 10)]],
    ['20 px high with a 12 px gap is stretched to the next block', [r(0, 0, 80, 20), r(0, 32, 80, 10)], [r(0, 0, 80, 32), r(0, 32, 80, 10)]],
    ['the last block is never stretched', [r(0, 0, 80, 20)], [r(0, 0, 80, 20)]],
    ['empty rectangles are dropped', [r(0, 0, 0, 20), r(0, 40, 30, -1), r(5, 50, 10, 10)], [r(5, 50, 10, 10)]],
    ['lines are taken in order of their centres, ties keeping their order', [r(0, 60, 10, 10), r(0, 0, 10, 10), r(20, 60, 10, 10)], [r(0, 0, 10, 10), r(0, 60, 30, 10)]],
  ])('%s', (_, input, want) => {
    const copy = structuredClone(input);
    expect(mergeTextLines(input)).toEqual(want);
    expect(input).toEqual(copy);
  });
});
