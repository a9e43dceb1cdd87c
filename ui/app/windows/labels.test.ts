import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useMemoryHost } from '../files/testHost';
import { useFreshStore } from '../store/testStore';
import { nextWindowLabel } from './labels';
import { serveWindows, type WindowsHost } from './testWindows';

useFreshStore();
const host = useMemoryHost();
let windows: WindowsHost;
beforeEach(() => {
  windows = serveWindows(host().standIn);
});

describe('nextWindowLabel', () => {
  it.each([
    ['the first created window', ['main'], 'win-0'],
    ['after the first', ['main', 'win-0'], 'win-1'],
    ['the number of a closed window again', ['main', 'win-0', 'win-2'], 'win-1'],
    ['without "main"', ['win-1'], 'win-0'],
  ])('%s', async (_, open, expected) => {
    windows.windows = open;
    await expect(nextWindowLabel()).resolves.toBe(expected);
  });

  it('takes the time in milliseconds when the windows cannot be listed', async () => {
    windows.windows = null;
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_123);
    await expect(nextWindowLabel()).resolves.toBe('win-1700000000123');
    vi.restoreAllMocks();
  });
});
