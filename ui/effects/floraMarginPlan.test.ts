import { describe, expect, it } from 'vitest';
import {
  keepNewest,
  marginBloomSize,
  marginFloraOptions,
  marginGrowthKey,
  marginGrowthMs,
  marginsBeside,
  marginsDiffer,
  type EditorMargin,
} from './floraMarginPlan';

const box = (left: number, right: number, top = 50, height = 900) => ({ left, right, top, height });
const strip = (side: 'left' | 'right', x: number, width: number, height = 892, y = 54): EditorMargin => ({ x, y, width, height, side });

describe('the strips beside the text column', () => {
  it.each([
    ['both sides of a centred column', box(400, 1200), box(0, 1600), [strip('left', 6, 382), strip('right', 1212, 370)]],
    ['a left strip of exactly 80 px is kept, a right one of 79 px is not', box(98, 1491), box(0, 1600), [strip('left', 6, 80)]],
    ['a column filling the editor leaves none', box(20, 1580), box(0, 1600), []],
    ['an editor 87 px high leaves strips 79 px high: none', box(400, 1200), box(0, 1600, 0, 87), []],
    ['an editor 88 px high leaves strips of 80 px', box(400, 1200), box(0, 1600, 0, 88), [strip('left', 6, 382, 80, 4), strip('right', 1212, 370, 80, 4)]],
  ])('%s', (_, content, editor, want) => {
    expect(marginsBeside(content, editor)).toEqual(want);
  });
});

describe('the change test between two readings', () => {
  const two = [strip('left', 98, 298, 890), strip('right', 1198, 358, 890)];
  it.each([
    ['no editor twice', null, null, false],
    ['no editor and no room', null, [], true],
    ['no room and no editor', [], null, true],
    ['no room twice', [], [], false],
    ['the same strips moved down only', two, two.map((s) => ({ ...s, y: s.y + 200 })), false],
    ['3 px of jitter in x, width and height', two, [strip('left', 101, 301, 893), strip('right', 1201, 361, 893)], false],
    ['a strip 8 px wider', two, [strip('left', 98, 306, 890), two[1]!], true],
    ['a strip 8 px higher', two, [strip('left', 98, 298, 898), two[1]!], true],
    ['a strip gone', two, [two[0]!], true],
    ['the sides swapped', two, [{ ...two[0]!, side: 'right' }, { ...two[1]!, side: 'left' }], true],
  ] as const)('%s', (_, a, b, want) => {
    expect(marginsDiffer(a as EditorMargin[] | null, b as EditorMargin[] | null)).toBe(want);
  });
});

describe('the gardens of the strips', () => {
  it.each([
    [20, 13000],
    [45, 5778],
    [100, 2600],
    [200, 1300],
    [10, 13000],
  ])('speed %d grows in over %d ms', (speed, ms) => {
    expect(Math.round(marginGrowthMs(speed))).toBe(ms);
  });

  it.each([
    [80, 80, 100, 14],
    [80, 80, 155, 21.7],
    [200, 700, 100, 49.9],
    [200, 700, 50, 24.9],
    [1275, 1275, 100, 170],
    [3000, 2000, 100, 170],
  ])('a %d × %d strip at scale %d has bloom size %d', (w, h, scale, size) => {
    expect(marginBloomSize(w, h, scale)).toBeCloseTo(size, 1);
  });

  const settings = { doc: 'untitled', style: 'tovrel', amount: 7, speed: 45, scale: 155 };

  it('asks the engine for a margin garden per side, seeded by document and side', () => {
    const { density, ...rest } = marginFloraOptions(strip('left', 6, 200, 700), settings);
    expect(density).toBeCloseTo(0.84, 9);
    expect(rest).toEqual({
      width: 200,
      height: 700,
      seed: 'untitled#left',
      style: 'tovrel',
      composition: 'margin',
      thickness: 188,
      surface: 'transparent',
      bloomSize: marginBloomSize(200, 700, 155),
    });
    expect(marginFloraOptions(strip('right', 1212, 200, 700), { ...settings, doc: '/d/a.md', amount: 1 })).toMatchObject({
      seed: '/d/a.md#right',
      composition: 'marginRight',
    });
    expect(marginFloraOptions(strip('right', 1212, 200, 700), { ...settings, amount: 1 }).density).toBeCloseTo(0.42, 9);
  });

  it('keys a grown garden by document, style, amount and size, not by speed', () => {
    const key = marginGrowthKey(settings);
    expect(marginGrowthKey({ ...settings, speed: 200 })).toBe(key);
    for (const change of [{ doc: '/d/a.md' }, { style: 'delft' }, { amount: 8 }, { scale: 100 }]) expect(marginGrowthKey({ ...settings, ...change })).not.toBe(key);
  });
});

describe('the margin gardens kept', () => {
  it('keeps the newest few, a garden drawn again counting as new', () => {
    const kept = new Map<string, number>();
    for (const [key, value] of [['a', 1], ['b', 2], ['c', 3], ['a', 4], ['d', 5]] as const) keepNewest(kept, key, value, 3);
    expect([...kept]).toEqual([['c', 3], ['a', 4], ['d', 5]]);
  });
});
