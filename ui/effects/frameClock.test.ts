import { describe, expect, it } from 'vitest';
import { frameStep } from './frameClock';

describe('the frame time step', () => {
  it.each([
    ['a usual frame', 1000, 1016, 0.016],
    ['no time passed', 1000, 1000, 0],
    ['a frame stamped before the run started', 1000, 990, 0],
    ['a long stall is capped', 1000, 4000, 0.05],
    ['exactly the cap', 1000, 1050, 0.05],
  ])('%s: %d → %d ms gives %d s', (_name, previous, now, dt) => {
    expect(frameStep(previous, now)).toBeCloseTo(dt, 10);
  });
});
