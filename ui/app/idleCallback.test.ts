import { afterEach, describe, expect, it, vi } from 'vitest';
import { IDLE_SLICE_MS, installIdleCallback } from './idleCallback';

describe('installIdleCallback', () => {
  afterEach(() => vi.useRealTimers());

  it('runs the callback in a later task with a deadline one slice ahead', () => {
    vi.useFakeTimers();
    let clock = 100;
    const target: Parameters<typeof installIdleCallback>[0] = {};
    installIdleCallback(target, () => clock);
    const left: number[] = [];
    target.requestIdleCallback!((deadline) => {
      left.push(deadline.timeRemaining());
      clock += IDLE_SLICE_MS - 5;
      left.push(deadline.timeRemaining());
      clock += 10;
      left.push(deadline.timeRemaining());
      expect(deadline.didTimeout).toBe(false);
    });
    expect(left).toEqual([]);
    vi.advanceTimersByTime(0);
    expect(left).toEqual([IDLE_SLICE_MS, 5, 0]);
  });

  it('cancels a callback not yet run, and leaves a page’s own callback alone', () => {
    vi.useFakeTimers();
    const target: Parameters<typeof installIdleCallback>[0] = {};
    installIdleCallback(target);
    const ran = vi.fn();
    target.cancelIdleCallback!(target.requestIdleCallback!(ran));
    vi.advanceTimersByTime(10);
    expect(ran).not.toHaveBeenCalled();
    const ownRequest = vi.fn();
    const own = { requestIdleCallback: ownRequest };
    installIdleCallback(own);
    expect(own.requestIdleCallback).toBe(ownRequest);
  });
});
