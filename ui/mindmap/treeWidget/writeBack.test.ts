import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPendingEdits, registerPendingFlush } from '../../app/pendingFlush';
import { createWriteBack, WRITE_BACK_DELAY } from './writeBack';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function counted() {
  const write = vi.fn();
  return { write, writeBack: createWriteBack(write, registerPendingFlush) };
}

describe('createWriteBack', () => {
  it('writes once, a quiet period after the last of several edits', () => {
    const { write, writeBack } = counted();
    writeBack.schedule();
    vi.advanceTimersByTime(100);
    writeBack.schedule();
    vi.advanceTimersByTime(WRITE_BACK_DELAY - 1);
    expect(write).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(write).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(write).toHaveBeenCalledTimes(1);
    writeBack.dispose(true);
  });

  it('writes a waiting edit when the document is flushed, and only once', () => {
    const { write, writeBack } = counted();
    flushPendingEdits();
    expect(write).not.toHaveBeenCalled();
    writeBack.schedule();
    flushPendingEdits();
    expect(write).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    flushPendingEdits();
    expect(write).toHaveBeenCalledTimes(1);
    writeBack.dispose(true);
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('on disposal with keepPending %s writes the waiting edit %d times, and leaves the flush list', (keep, writes) => {
    const { write, writeBack } = counted();
    writeBack.schedule();
    writeBack.dispose(keep);
    vi.advanceTimersByTime(1000);
    expect(write).toHaveBeenCalledTimes(writes);
    const other = counted();
    other.writeBack.schedule();
    flushPendingEdits();
    expect(write).toHaveBeenCalledTimes(writes);
    expect(other.write).toHaveBeenCalledTimes(1);
    other.writeBack.dispose(false);
  });
});
