import { describe, expect, it, vi } from 'vitest';
import { updateInternalsSoon } from './internalsBatch';

describe('updateInternalsSoon', () => {
  it('reads the nodes of one task in one call per canvas, each id once, and starts afresh after', async () => {
    const first = vi.fn();
    const second = vi.fn();
    updateInternalsSoon(first, 'a');
    updateInternalsSoon(first, 'b');
    updateInternalsSoon(first, 'a');
    updateInternalsSoon(second, 'c');
    expect(first).not.toHaveBeenCalled();
    await Promise.resolve();
    expect(first.mock.calls).toEqual([[['a', 'b']]]);
    expect(second.mock.calls).toEqual([[['c']]]);
    updateInternalsSoon(first, 'd');
    await Promise.resolve();
    expect(first.mock.calls).toEqual([[['a', 'b']], [['d']]]);
  });
});
