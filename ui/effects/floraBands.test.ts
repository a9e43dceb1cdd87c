import { describe, expect, it } from 'vitest';
import type { Rect } from '../flowers/mergeTextLines';
import {
  bandDropped,
  bandGrowsNow,
  bandHeight,
  bandKeepOut,
  bandSignature,
  baseBandSignature,
  estimatedTextRects,
  wantedBands,
  type PlacedLine,
} from './floraBands';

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

describe('the text of lines the editor has not drawn', () => {
  const line = (top: number, height: number, text: string | null): PlacedLine => ({ top, height, text });

  it.each([
    ['a short line: its characters from the left edge', [line(1200, 27, 'the quick garden')], [r(100, 1200, 128, 27)]],
    ['indentation moves it in, a tab four columns', [line(0, 27, '  - bed'), line(27, 27, '\tpath  ')], [r(116, 0, 40, 27), r(132, 27, 32, 27)]],
    ['a wrapped line spans the column over all its rows', [line(40, 81, 'w'.repeat(120))], [r(100, 40, 600, 81)]],
    ['blank lines leave their place free', [line(0, 27, ''), line(27, 27, '   '), line(54, 27, 'x')], [r(100, 54, 8, 27)]],
    ['a block widget spans the column', [line(300, 140, null)], [r(100, 300, 600, 140)]],
  ])('%s', (_, lines, want) => {
    expect(estimatedTextRects(lines, 100, 700, 8)).toEqual(want);
  });
});

describe('when a band grows', () => {
  const fresh = { grownSig: null, pending: null };
  const grown = { grownSig: 'old', pending: null };
  it.each([
    ['a band below the view with no picture, its text estimated', fresh, 'new', true, false, true],
    ['a band below the view keeps the picture it has while its text is estimated', grown, 'new', true, false, false],
    ['a band in view with its text partly estimated', grown, 'new', true, true, true],
    ['a band out of view whose text the editor drew, moved', grown, 'new', false, false, true],
    ['a band whose picture is up to date', grown, 'old', false, true, false],
    ['a band with a job in flight', { grownSig: 'old', pending: 4 }, 'new', false, true, false],
  ])('%s', (_, band, signature, estimated, inView, want) => {
    expect(bandGrowsNow(band, signature, estimated, inView)).toBe(want);
  });
});
