import { describe, expect, it } from 'vitest';
import { previousRecords } from './previous';

describe('previousRecords', () => {
  const records = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];

  it.each([
    ['at the same index', 'b', 1, records[1]],
    ['moved to another index', 'c', 0, records[2]],
    ['beyond the last index', 'a', 7, records[0]],
    ['not there', 'x', 1, undefined],
  ] as const)('finds a record by id: %s', (_name, id, index, found) => {
    expect(previousRecords(records).get(id, index)).toBe(found);
  });

  it('follows a run of records shifted alike, and finds those out of the run', () => {
    const before = ['a', 'b', 'c', 'd', 'e'].map((id) => ({ id }));
    const previous = previousRecords(before);
    // "b" moved behind "d": "c" and "d" stand one earlier, "b" three later, "a" and "e" where they were.
    const found = ['a', 'c', 'd', 'b', 'e', 'x'].map((id, index) => previous.get(id, index));
    expect(found).toEqual([before[0], before[2], before[3], before[1], before[4], undefined]);
  });

  it('answers a lookup after a miss by id as well', () => {
    const previous = previousRecords(records);
    expect(previous.get('x', 0)).toBeUndefined();
    expect([previous.get('a', 2), previous.get('c', 2)]).toEqual([records[0], records[2]]);
  });
});
