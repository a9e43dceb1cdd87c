// Records that did not change keep their identity across a rebuild, so the
// canvas and the memoised node views redraw only what changed: a re-parse of
// a large map after a one-line edit then costs one node, not every node.

/** True when two values are equal, plain objects and arrays compared field by field down to `depth` levels. */
export function sameValue(a: unknown, b: unknown, depth: number): boolean {
  if (Object.is(a, b)) return true;
  if (depth === 0 || typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  for (const key of keys) {
    if (!Object.hasOwn(b, key)) return false;
    if (!sameValue((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key], depth - 1)) return false;
  }
  return true;
}

/** How deep records are compared: the record, its data or style, and the metadata inside the data. */
export const RECORD_DEPTH = 3;

/** `next`, with every record equal to the previous record of its id replaced by that previous one. */
export function keepUnchanged<T extends { id: string }>(previous: readonly T[], next: readonly T[]): T[] {
  if (previous.length === 0) return next.slice();
  const byId = new Map<string, T>();
  for (const record of previous) byId.set(record.id, record);
  return next.map((record) => {
    const before = byId.get(record.id);
    return before !== undefined && sameValue(before, record, RECORD_DEPTH) ? before : record;
  });
}
