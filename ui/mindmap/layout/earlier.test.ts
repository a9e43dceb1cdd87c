import { describe, expect, it } from 'vitest';
import { earlierPlaces } from './earlier';

const BEFORE = Array.from({ length: 40 }, (_, i) => `k${i}`);

/** Moves the run [from, from + count) to stand before `to` (an index of what is left). */
function moveRun(list: string[], from: number, count: number, to: number): string[] {
  const run = list.slice(from, from + count);
  const rest = [...list.slice(0, from), ...list.slice(from + count)];
  return [...rest.slice(0, to), ...run, ...rest.slice(to)];
}

// Each new list, looked up key by key in its own order: every lookup gives the key's place in the old list.
const CASES: [string, string[]][] = [
  ['the same list', BEFORE],
  ['one key inserted', [...BEFORE.slice(0, 10), 'new', ...BEFORE.slice(10)]],
  ['one key removed', [...BEFORE.slice(0, 10), ...BEFORE.slice(11)]],
  ['a run moved down', moveRun(BEFORE, 5, 6, 20)],
  ['a run moved up', moveRun(BEFORE, 25, 10, 2)],
  ['the list reversed (past the scans, through the map)', [...BEFORE].reverse()],
  ['many keys not there (past the scans, through the map)', [...BEFORE.slice(0, 5), ...Array.from({ length: 15 }, (_, i) => `x${i}`), ...BEFORE.slice(5)]],
  ['an empty new list', []],
];

describe('earlierPlaces', () => {
  it.each(CASES)('%s', (_name, after) => {
    const placeOf = earlierPlaces(BEFORE, (key) => key);
    expect(after.map((key, index) => placeOf(key, index))).toEqual(after.map((key) => BEFORE.indexOf(key)));
  });

  it('finds nothing in an empty list', () => {
    const placeOf = earlierPlaces([] as string[], (key) => key);
    expect([placeOf('a', 0), placeOf('a', 3)]).toEqual([-1, -1]);
  });
});
