import { describe, expect, it } from 'vitest';
import { estimateRadialSize, estimateTextWidth, plainTopicText } from './sizeEstimate';

describe('plain topic text', () => {
  it.each([
    ['**Bold** `code` [links](http://x.y) ![pic](a.png) ~~ab~~', 'Bold code links ab'],
    ['  a \t\n  b  ', 'a b'],
    ['snake_case *and* ~strike~', 'snakecase and strike'],
    ['![only an image](x.png)', ''],
  ])('%j is %j', (topic, plain) => {
    expect(plainTopicText(topic)).toBe(plain);
  });
});

describe('estimated box of the side and structured layouts', () => {
  it.each([
    ['one letter, the lower limit', 'a', 46],
    ['three Hangul syllables', '가나다', 61],
    ['characters outside the basic plane count once each, as wide', 'ab😀😀😀', 77],
    ['40 Latin letters, the upper limit', 'x'.repeat(40), 240],
    ['the title', 'Mind Map', 85],
    ['marks, code, a link and an image: 18 plain characters', '**Bold** `code` [links](http://x.y) ![pic](a.png) ~~ab~~', 163],
  ])('%s', (_, topic, width) => {
    expect(estimateTextWidth(topic)).toEqual({ width, height: 30 });
  });
});

describe('estimated circle of the radial layout', () => {
  it.each([
    ['the root "Mind Map"', 'Mind Map', 0, 96, 65],
    ['a first-level "Mind Map"', 'Mind Map', 1, 72, 55],
    ['a deeper "Mind Map"', 'Mind Map', 2, 71, 55],
    ['an empty topic deep down', '', 3, 52, 2],
    // w = 40 × 6.6 = 264 ≥ 2.5 × t, so the line is t = √(264 × 14) × 1.1 ≈ 66.87: 4 lines of 14.
    ['a long topic wraps near a square', 'y'.repeat(40), 2, 104, 69],
  ])('%s', (_, topic, depth, diameter, lineWidth) => {
    expect(estimateRadialSize(topic, depth)).toEqual({ width: diameter, height: diameter, lineWidth });
  });
});
