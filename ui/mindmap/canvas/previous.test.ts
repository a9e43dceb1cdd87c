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

  it('answers a lookup after a miss by id as well', () => {
    const previous = previousRecords(records);
    expect(previous.get('x', 0)).toBeUndefined();
    expect([previous.get('a', 2), previous.get('c', 2)]).toEqual([records[0], records[2]]);
  });
});
