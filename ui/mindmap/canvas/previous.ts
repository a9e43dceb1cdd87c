// The records of the last build, found by id while the next one is made.
import { earlierPlaces } from '../layout/earlier';

/** Finds a record of the last build by its id; `index` is where the new build puts it. */
export interface PreviousRecords<T> {
  get(id: string, index: number): T | undefined;
}

/**
 * The last build's records, looked up where the new build puts them first: a
 * layout mostly keeps its order (an edited topic, a moved view), and a
 * structure edit shifts whole runs of records alike (all those between a
 * branch's old and new place), so most lookups need no map (see
 * `earlierPlaces`).
 */
export function previousRecords<T extends { id: string }>(records: readonly T[]): PreviousRecords<T> {
  const placeOf = earlierPlaces(records, (record) => record.id);
  return {
    get(id, index) {
      const at = placeOf(id, index);
      return at < 0 ? undefined : records[at];
    },
  };
}
