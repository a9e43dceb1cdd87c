// The time step of the canvas effects' animation frames.

/** The longest step one frame may take, in seconds: a frame after a stall moves everything by at most this much. */
export const maxFrameStep = 0.05;

/**
 * The seconds to advance for a frame stamped `now` after one stamped `previous`
 * (both in milliseconds), within 0..`maxFrameStep`. A frame's stamp may precede
 * the clock reading taken when the run started; such a frame does not step back.
 */
export function frameStep(previous: number, now: number): number {
  const seconds = (now - previous) / 1000;
  return seconds > 0 ? Math.min(maxFrameStep, seconds) : 0;
}
