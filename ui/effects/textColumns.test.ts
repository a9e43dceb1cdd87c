import { describe, expect, it } from 'vitest';
import { textColumns } from './textColumns';

describe('textColumns', () => {
  it.each([
    ['abc', 3],
    ['é', 1],
    ['한국어', 6],
    ['漢字', 4],
    ['かな', 4],
    ['Ａ１', 4], // full-width Latin and digit
    ['ｱ', 1], // half-width katakana stays narrow
    ['　', 2], // ideographic space
    ['😀', 2], // a surrogate pair
    ['a한b', 4],
  ])('%j takes %i cells', (text, expected) => {
    expect(textColumns(text)).toBe(expected);
  });
});
