// The steps of the map's updates as the page measures them (measures named
// "map:<step>" on its performance timeline): gathered per timed edit by the
// map benchmarks and printed as the median time of each step.

/**
 * Page source defining `mapPhases(t0, t1)`: the summed duration of each
 * step that started between the two `performance.now()` times, by name, and
 * how long after `t0` the first one started ("(before the map)").
 */
export const MAP_PHASES_SOURCE = `const mapPhases = (t0, t1) => {
  const out = {};
  let first = t1;
  for (const e of performance.getEntriesByType('measure')) {
    if (!e.name.startsWith('map:') || e.startTime < t0 || e.startTime > t1) continue;
    const name = e.name.slice(4);
    out[name] = (out[name] ?? 0) + e.duration;
    first = Math.min(first, e.startTime);
  }
  out['(before the map)'] = first - t0;
  return out;
};`;

/** Per timed edit, the time of each step by name (ms). */
export type MapPhases = Record<string, number>[];

/** One line: the median of each step over the edits (a step an edit did not run counts 0), longest first. */
export function describePhases(rounds: MapPhases | undefined): string {
  if (!rounds || rounds.length === 0) return '';
  const names = [...new Set(rounds.flatMap((round) => Object.keys(round)))];
  const median = (name: string) => {
    const times = rounds.map((round) => round[name] ?? 0).sort((a, b) => a - b);
    return times[times.length >> 1]!;
  };
  const steps = names.map((name) => [name, median(name)] as const).sort((a, b) => b[1] - a[1]);
  return `      steps (median ms): ${steps.map(([name, ms]) => `${name} ${ms.toFixed(0)}`).join(', ')}`;
}
