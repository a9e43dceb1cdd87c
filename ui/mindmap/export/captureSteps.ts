// The steps of a map capture named in the page's performance timeline, so a
// benchmark can tell where the time of a large map's image goes.

/** The prefix of every step's name in the timeline. */
export const CAPTURE_STEP = 'map image: ';

/** Records the step `name` as lasting from `since` until now; gives now, the start of the next step. */
export function captureStep(name: string, since: number): number {
  try {
    performance.measure(CAPTURE_STEP + name, { start: since });
  } catch {
    // A timeline without measures records nothing.
  }
  return performance.now();
}
