// The steps of a map update (parse, layout, records, write-back...) as named
// measures on the page's performance timeline, where a profiler shows them
// and the map benchmark reads them. The timeline is cleared now and then, so
// a long session does not keep them all.

/** The prefix of every measure made here. */
export const PHASE_PREFIX = 'map:';
/** After this many measures, the measures made here are cleared. */
const KEEP = 2000;
let made = 0;

/** Runs `work` and leaves a measure of it named `map:<name>`; gives what `work` gives. */
export function phase<T>(name: string, work: () => T): T {
  const start = performance.now();
  try {
    return work();
  } finally {
    markPhase(name, start);
  }
}

/** Leaves a measure named `map:<name>` from `start` (a `performance.now()` time) to now. */
export function markPhase(name: string, start: number): void {
  if (++made > KEEP) {
    made = 0;
    for (const entry of performance.getEntriesByType('measure')) if (entry.name.startsWith(PHASE_PREFIX)) performance.clearMeasures(entry.name);
  }
  performance.measure(PHASE_PREFIX + name, { start, end: performance.now() });
}
