// The records of the last build, found by id while the next one is made.

/** Finds a record of the last build by its id; `index` is where the new build puts it. */
export interface PreviousRecords<T> {
  get(id: string, index: number): T | undefined;
}

/**
 * The last build's records, looked up where the new build puts them first: a
 * layout mostly keeps its order (an edited topic, a moved view), and a
 * structure edit shifts whole runs of records alike (all those between a
 * branch's old and new place), so most lookups need no map. The map by id
 * is made only when both guesses miss.
 */
export function previousRecords<T extends { id: string }>(records: readonly T[]): PreviousRecords<T> {
  let indexes: Map<string, number> | undefined;
  // How far from its new index the last record found by id stood.
  let shift = 0;
  return {
    get(id, index) {
      const same = records[index];
      if (same !== undefined && same.id === id) return same;
      const shifted = records[index + shift];
      if (shifted !== undefined && shifted.id === id) return shifted;
      if (!indexes) {
        indexes = new Map();
        records.forEach((record, at) => indexes!.set(record.id, at));
      }
      const at = indexes.get(id);
      if (at === undefined) return undefined;
      shift = at - index;
      return records[at];
    },
  };
}
