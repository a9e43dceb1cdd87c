import { describe, expect, it } from 'vitest';
import { layoutStickers, type StickerMetrics } from './stickerLayout';

const METRICS: StickerMetrics = { contentWidth: 700, charWidth: 8, lineHeight: 20 };
const SOURCES = ['data:image/png;base64,AAAA', 'data:image/png;base64,BBBB'];
/** A line too long to leave room after it at the test width. */
const FULL = 'x'.repeat(90);

const layout = (lines: string[], count = 4, minSpace = 64, metrics = METRICS, sources = SOURCES) =>
  layoutStickers(lines, metrics, sources, count, minSpace);

describe('layoutStickers', () => {
  it.each([
    ['three blank lines (60 px)', [FULL, '', '', '', FULL], 0],
    ['four blank lines (80 px)', [FULL, '', '', '', '', FULL], 1],
    ['blank lines of spaces and tabs', [FULL, ' ', '\t', ' \t ', '', FULL], 1],
    ['a line with a dot breaks the run', [FULL, '', '', '.'.padEnd(90, '.'), '', '', FULL], 0],
  ])('%s: %i gap spots', (_name, lines, expected) => {
    const spots = layout(lines);
    expect(spots).toHaveLength(expected);
    for (const spot of spots) {
      expect(spot).toMatchObject({ kind: 'gap', fromLine: 2, toLine: 5, score: 80 * 700 });
      expect(spot.size).toBeGreaterThanOrEqual(49.2);
      expect(spot.size).toBeLessThanOrEqual(60);
      expect(spot.hx).toBeGreaterThanOrEqual(0);
      expect(spot.hx).toBeLessThan(1);
      expect(Math.abs(spot.rot)).toBeLessThanOrEqual(12);
      expect(spot.opacity).toBeGreaterThanOrEqual(0.82);
      expect(spot.opacity).toBeLessThanOrEqual(1);
      expect(SOURCES).toContain(spot.src);
    }
  });

  it.each([
    // 20 characters of 8 px leave 700 − 160 − 20 = 520 px.
    ['a Latin line of 20 characters', 'x'.repeat(20), 160, 520],
    ['trailing spaces are not text', `${'x'.repeat(20)}      `, 160, 520],
    // Hangul takes two cells: 20 syllables are 320 px wide, leaving 360 px.
    ['a Korean line of 20 syllables', '가나다라마바사아자차카타파하가나다라마바', 320, 360],
    ['a Japanese line of 10 characters', 'これは日本語の文です', 160, 520],
  ])('%s: a tail after its text', (_name, text, textWidth, room) => {
    const spots = layout([text]);
    expect(spots).toHaveLength(1);
    const [spot] = spots;
    expect(spot).toMatchObject({ kind: 'tail', fromLine: 1, toLine: 1, score: room * 20 });
    expect(spot!.size).toBeGreaterThanOrEqual(49.2);
    expect(spot!.size).toBeLessThanOrEqual(60);
    expect(spot!.hx).toBeGreaterThanOrEqual(textWidth + 10);
    expect(spot!.hx).toBeLessThanOrEqual(textWidth + 10 + room - spot!.size);
    expect(Math.abs(spot!.rot)).toBeLessThanOrEqual(9);
  });

  it('measures a wide character at two cells: a Korean line that fills the width leaves no tail', () => {
    // 40 syllables are 640 px; counted at one cell each they would leave 360 px.
    expect(layout(['가'.repeat(40)])).toEqual([]);
    expect(layout(['x'.repeat(40)])).toHaveLength(1);
  });

  it('ranks spots by area, the count keeping the largest', () => {
    const lines = [FULL, '', '', '', '', FULL, 'short', FULL, '', '', '', '', '', '', FULL];
    expect(layout(lines, 10).map((s) => [s.kind, s.fromLine])).toEqual([
      ['gap', 9],
      ['gap', 2],
      ['tail', 7],
    ]);
    expect(layout(lines, 1).map((s) => [s.kind, s.fromLine, s.toLine])).toEqual([['gap', 9, 14]]);
  });

  it('keeps document order among equal areas', () => {
    const lines = ['one', 'two', 'six'];
    expect(layout(lines, 3).map((s) => s.fromLine)).toEqual([1, 2, 3]);
  });

  it('gives the same spots for the same text; a larger library changes only the pictures', () => {
    const lines = ['Title', '', '', '', '', 'A short line', FULL, 'end'];
    const first = layout(lines);
    expect(layout(lines)).toEqual(first);
    const more = layout(lines, 4, 64, METRICS, [...SOURCES, 'data:image/png;base64,CCCC']);
    const placement = ({ src: _src, ...rest }: (typeof first)[number]) => rest;
    expect(more.map(placement)).toEqual(first.map(placement));
  });

  it.each([
    ['no pictures', { sources: [] as string[] }],
    ['a count of 0', { count: 0 }],
    ['a content width of 0', { metrics: { ...METRICS, contentWidth: 0 } }],
  ])('%s: nothing', (_name, change) => {
    const { sources = SOURCES, count = 4, metrics = METRICS } = change as {
      sources?: string[];
      count?: number;
      metrics?: StickerMetrics;
    };
    expect(layout(['x', '', '', '', '', ''], count, 64, metrics, sources)).toEqual([]);
  });

  it('follows the minimum space and the line height', () => {
    const lines = [FULL, '', '', FULL];
    expect(layout(lines, 4, 40)).toHaveLength(1);
    expect(layout(lines, 4, 64, { ...METRICS, lineHeight: 32 })).toHaveLength(1);
    expect(layout(lines, 4, 64)).toHaveLength(0);
  });

  it('caps a gap sticker at 140 px and at 0.6 of a narrow width', () => {
    const tall = [FULL, ...Array<string>(30).fill(''), FULL];
    expect(layout(tall)[0]!.size).toBeLessThanOrEqual(140);
    expect(layout(tall)[0]!.size).toBeGreaterThanOrEqual(140 * 0.82 - 1e-9);
    const narrow = layout(tall, 4, 64, { ...METRICS, contentWidth: 100 });
    expect(narrow[0]!.size).toBeLessThanOrEqual(60);
  });
});
