// WebKitGTK has no `requestIdleCallback`, and libraries that schedule work
// for idle time then run it in slices of their own choosing: the editor's
// background parse takes up to 100 ms at a time, a stall the window must not
// have. The stand-in installed here hands such work a deadline one short
// slice ahead, in a task of its own, so the work gives the page back often.

/** How long one idle slice lasts. */
export const IDLE_SLICE_MS = 20;

interface IdleTarget {
  requestIdleCallback?: (callback: IdleRequestCallback, options?: IdleRequestOptions) => number;
  cancelIdleCallback?: (handle: number) => void;
}

/** Installs the stand-in on `target` where it has no `requestIdleCallback` of its own. */
export function installIdleCallback(target: IdleTarget = globalThis as IdleTarget, now: () => number = () => performance.now()): void {
  if (typeof target.requestIdleCallback === 'function') return;
  target.requestIdleCallback = (callback) =>
    setTimeout(() => {
      const end = now() + IDLE_SLICE_MS;
      callback({ didTimeout: false, timeRemaining: () => Math.max(0, end - now()) });
    }, 0) as unknown as number;
  target.cancelIdleCallback = (handle) => clearTimeout(handle);
}

installIdleCallback();
