// Finding the items of the last build's list in a new build, which mostly
// keeps their order: an edited topic keeps every place, a new node or a
// moved branch shifts whole runs of items alike.

/** Scans of the whole list a lookup makes for items not near their guess, before it makes a map of every key. */
const SCANS_BEFORE_MAP = 8;

/**
 * A lookup of the place of an item of `earlier` by its key: first where the
 * new build puts it, then where the last item found stood relative to its
 * new place; a miss of both scans outward from there, which finds a shifted
 * item within a few steps and tells an item that is not there at the cost
 * of comparing keys, with nothing allocated. Only after several such scans
 * is a map of every key made. Gives -1 for a key not in the list.
 */
export function earlierPlaces<T, K>(earlier: readonly T[], keyOf: (item: T) => K): (key: K, index: number) => number {
  const n = earlier.length;
  let shift = 0;
  let scans = 0;
  let places: Map<K, number> | undefined;
  const at = (k: number, key: K): boolean => k >= 0 && k < n && keyOf(earlier[k]!) === key;
  return (key, index) => {
    if (at(index, key)) return index;
    const guess = index + shift;
    if (at(guess, key)) return guess;
    let found = -1;
    if (places) {
      found = places.get(key) ?? -1;
    } else if (scans < SCANS_BEFORE_MAP) {
      scans++;
      const centre = Math.min(Math.max(guess, 0), n - 1);
      const reach = Math.max(centre, n - 1 - centre);
      for (let d = 0; d <= reach && found < 0; d++) {
        if (at(centre - d, key)) found = centre - d;
        else if (at(centre + d, key)) found = centre + d;
      }
    } else {
      places = new Map();
      for (let k = 0; k < n; k++) places.set(keyOf(earlier[k]!), k);
      found = places.get(key) ?? -1;
    }
    if (found >= 0) shift = found - index;
    return found;
  };
}
