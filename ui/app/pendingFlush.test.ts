import { describe, expect, it } from 'vitest';
import { flushPendingEdits, registerPendingFlush } from './pendingFlush';

describe('pending-flush registry', () => {
  it('calls the callbacks in registration order, and no longer after removal', () => {
    const seen: string[] = [];
    const stopA = registerPendingFlush(() => seen.push('a'));
    const stopB = registerPendingFlush(() => seen.push('b'));
    flushPendingEdits();
    stopA();
    stopA();
    flushPendingEdits();
    stopB();
    flushPendingEdits();
    expect(seen).toEqual(['a', 'b', 'b']);
  });

  it('keeps one entry for a function registered twice', () => {
    let count = 0;
    const flush = (): void => {
      count++;
    };
    registerPendingFlush(flush);
    const stop = registerPendingFlush(flush);
    flushPendingEdits();
    stop();
    flushPendingEdits();
    expect(count).toBe(1);
  });

  it('runs every callback even when one throws, then rethrows the first failure', () => {
    const seen: string[] = [];
    const stops = [
      registerPendingFlush(() => {
        throw new Error('first');
      }),
      registerPendingFlush(() => seen.push('second')),
      registerPendingFlush(() => {
        throw new Error('third');
      }),
    ];
    expect(() => flushPendingEdits()).toThrow('first');
    expect(seen).toEqual(['second']);
    stops.forEach((stop) => stop());
    expect(() => flushPendingEdits()).not.toThrow();
  });
});
