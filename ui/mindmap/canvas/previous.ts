// The records of the last build, found by id while the next one is made.

/** The records by id. */
export function byId<T extends { id: string }>(records: readonly T[]): Map<string, T> {
  const found = new Map<string, T>();
  for (const record of records) found.set(record.id, record);
  return found;
}

/** Finds a record of the last build by its id; `index` is where the new build puts it. */
export interface PreviousRecords<T> {
  get(id: string, index: number): T | undefined;
}

/**
 * The last build's records, looked up where the new build puts them first: a
 * layout mostly keeps its order (an edited topic, a moved view), so most
 * lookups need no map, and the map by id is made only when one misses.
 */
export function previousRecords<T extends { id: string }>(records: readonly T[]): PreviousRecords<T> {
  let map: Map<string, T> | undefined;
  return {
    get(id, index) {
      const same = records[index];
      if (same !== undefined && same.id === id) return same;
      map ??= byId(records);
      return map.get(id);
    },
  };
}
