import { describe, expect, it } from 'vitest';
import { countProperties } from './propertyCount';

describe('the Properties badge', () => {
  it.each([
    ['two keys, one with an indented list', 'title: Note\ntags:\n  - a: b\n  - c', 2],
    ['comments and indented keys do not count', '# note: x\n  key: y\n\tz: 1', 0],
    ['a line without a colon does not count', 'title\n- a', 0],
    ['a colon further on counts', 'a b c: d\nx:y', 2],
    ['empty text', '', 0],
  ])('%s', (_, text, count) => {
    expect(countProperties(text)).toBe(count);
  });
});
