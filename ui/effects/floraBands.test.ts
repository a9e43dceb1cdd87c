import { describe, expect, it } from 'vitest';
import type { Rect } from '../flowers/mergeTextLines';
import { bandDropped, bandHeight, bandKeepOut, bandSignature, baseBandSignature, wantedBands } from './floraBands';

const r = (x: number, y: number, width: number, height: number): Rect => ({ x, y, width, height });

describe('the bands near the viewport', () => {
  it.each([
    ['2500 px scrolled to the top, viewport 800', 0, 800, 2500, { first: 0, last: 1 }],
    ['2500 px with the viewport within one band of band 2', 300, 800, 2500, { first: 0, last: 2 }],
    ['3100 px scrolled to the end', 2300, 800, 3100, { first: 1, last: 3 }],
    ['scrolled to 10000 px, viewport 800', 10000, 800, 40000, { first: 9, last: 11 }],
    ['content shorter than the viewport', 0, 800, 300, { first: 0, last: 0 }],
  ])('%s', (_, top, client, height, want) => {
    expect(wantedBands(top, client, height)).toEqual(want);
  });

  it.each([
    [0, 3100, 1000],
    [2, 2500, 500],
    [3, 3100, 0],
    [3, 3120, 120],
  ])('band %d of %d px content is %d px high (0: no flowers)', (index, height, want) => {
    expect(bandHeight(index, height)).toBe(want);
  });

  it.each([
    [5, 40000, true],
    [6, 40000, false],
    [14, 40000, false],
    [15, 40000, true],
    [10, 10000, true],
    [9, 10000, false],
  ])('with bands 9 to 11 wanted, band %d of %d px content is dropped: %s', (index, height, want) => {
    expect(bandDropped(index, { first: 9, last: 11 }, height)).toBe(want);
  });
});

describe('bandKeepOut', () => {
  it.each([
    ['reach 1 leaves the text and keeps no core', [r(200, 10, 100, 20)], 100, 700, 1, 1000, [r(200, 10, 100, 20)], []],
    [
      'reach 0.5 reaches halfway to the edges and keeps the left half free in gaps',
      [r(200, 10, 100, 20)],
      100,
      700,
      0.5,
      1000,
      [r(150, 10, 350, 20)],
      [r(100, 0, 300, 10), r(100, 30, 300, 970)],
    ],
    ['reach 0 spans the whole column', [r(200, 10, 100, 20)], 100, 700, 0, 100, [r(100, 10, 600, 20)], [r(100, 0, 600, 10), r(100, 30, 600, 70)]],
    ['gaps of 6 px make no core', [r(200, 6, 100, 10), r(200, 22, 100, 10)], 100, 700, 0.5, 38, [r(150, 6, 350, 10), r(150, 22, 350, 10)], []],
    ['a core 4 px wide is none', [], 100, 108, 0.5, 500, [], []],
    ['a core 4.8 px wide fills an empty band', [], 100, 108, 0.4, 500, [], [r(100, 0, 4.8, 500)]],
    [
      'spans are clamped to the band and taken in order',
      [r(200, 990, 50, 30), r(200, -20, 50, 30), r(200, 400, 50, 0)],
      100,
      700,
      1 / 3,
      1000,
      [r(400 / 3, 990, 550 - 400 / 3, 30), r(400 / 3, -20, 550 - 400 / 3, 30), r(400 / 3, 400, 550 - 400 / 3, 0)],
      [r(100, 10, 400, 980)],
    ],
  ])('%s', (_, text, left, right, reach, height, wantText, wantCore) => {
    const got = bandKeepOut(text, left, right, reach, height);
    expect(got.text.length).toBe(wantText.length);
    got.text.forEach((rect, k) => {
      for (const key of ['x', 'y', 'width', 'height'] as const) expect(rect[key]).toBeCloseTo(wantText[k]![key], 6);
    });
    expect(got.core.length).toBe(wantCore.length);
    got.core.forEach((rect, k) => {
      for (const key of ['x', 'y', 'width', 'height'] as const) expect(rect[key]).toBeCloseTo(wantCore[k]![key], 6);
    });
  });
});

describe('the band signature', () => {
  const base = baseBandSignature({ style: 'tovrel', amount: 7, scale: 155, reach: 50, width: 1000, doc: 'untitled' });

  it('joins the settings, the width in 24 px steps and the document', () => {
    expect(base).toBe('tovrel|7|155|50|42|untitled');
  });

  it('writes the text in 8 px units, fractions dropped', () => {
    expect(bandSignature(base, 1000, [r(10.9, 17, 100, 23.5), r(0, 40, 7.9, 8)])).toBe('tovrel|7|155|50|42|untitled|1000|1,2,12,2;0,5,0,1');
  });

  it.each([
    ['text moved by 3 px within its 8 px cell', [r(16, 40, 200, 20)], [r(19, 43, 203, 23)], true],
    ['text moved into the next cell', [r(16, 40, 200, 20)], [r(16, 48, 200, 20)], false],
    ['a line added', [r(16, 40, 200, 20)], [r(16, 40, 200, 20), r(16, 64, 80, 20)], false],
  ])('%s: unchanged %s', (_, a, b, same) => {
    expect(bandSignature(base, 1000, a) === bandSignature(base, 1000, b)).toBe(same);
  });
});
