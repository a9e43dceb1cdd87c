import { describe, expect, it } from 'vitest';
import { keepUnchanged, sameValue } from './reuse';

const act = () => {};

describe('sameValue', () => {
  it.each([
    ['equal numbers', 1, 1, 1, true],
    ['NaN and NaN', Number.NaN, Number.NaN, 1, true],
    ['different strings', 'a', 'b', 3, false],
    ['equal objects within the depth', { a: { b: 1 } }, { a: { b: 1 } }, 2, true],
    ['equal objects deeper than the depth', { a: { b: 1 } }, { a: { b: 1 } }, 1, false],
    ['a missing key', { a: 1, b: undefined }, { a: 1, c: undefined }, 1, false],
    ['an extra key', { a: 1 }, { a: 1, b: 2 }, 1, false],
    ['an array and an object', [1], { 0: 1 }, 2, false],
    ['equal arrays', [1, 2], [1, 2], 1, true],
    ['null and an object', null, {}, 2, false],
    ['the same function', act, act, 1, true],
    ['two functions', act, () => {}, 3, false],
  ])('%s', (_name, a, b, depth, same) => {
    expect(sameValue(a, b, depth)).toBe(same);
  });
});

describe('keepUnchanged', () => {
  const record = (id: string, topic: string, x = 0, line = 1) => ({
    id,
    position: { x, y: 0 },
    data: { topic, actions: act, meta: { kind: 'list', line } },
  });

  it('keeps the previous record of an unchanged node and takes the new one of a changed node', () => {
    const before = [record('a', 'A'), record('b', 'B'), record('c', 'C'), record('d', 'D')];
    const after = [record('a', 'A'), record('b', 'Changed'), record('c', 'C', 5), record('d', 'D', 0, 2), record('e', 'E')];
    const kept = keepUnchanged(before, after);
    expect(kept.map((r, i) => (r === before[i] ? 'kept' : r === after[i] ? 'new' : 'other'))).toEqual(['kept', 'new', 'new', 'new', 'new']);
    expect(kept).toEqual(after);
  });

  it('gives a copy of the new records when there were none before', () => {
    const after = [record('a', 'A')];
    const kept = keepUnchanged([], after);
    expect(kept).toEqual(after);
    expect(kept).not.toBe(after);
  });
});
