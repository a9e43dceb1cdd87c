// Local storage does not tell the page when the disk under it is full: the
// write succeeds in the page, the webview fails to keep it, and the setting
// is back to its old value at the next start. So after each settings write
// the host is asked how much room that disk has left. When it has (nearly)
// none, the user is told once, and later writes are refused as a full
// storage refuses them, so that each setting keeps its old value, until a
// check finds room again.
import { settingsStorageSpace } from '../../host/fs';

/** Below this many free bytes the disk counts as full: the webview's database cannot take a write. */
export const minimumFreeBytes = 128 * 1024;

let full = false;
let queued: Promise<void> | null = null;
let notice: () => void = () => {};

/** Sets what tells the user that settings could not be saved; returns a function that removes it again. */
export function onSettingsStorageFull(tell: () => void): () => void {
  notice = tell;
  return () => {
    if (notice === tell) notice = () => {};
  };
}

/** True while the disk holding the settings is known to be full. */
export function settingsStorageFull(): boolean {
  return full;
}

/** The refusal thrown for a write while the disk is full, as a full storage throws it. */
export function storageFullError(): DOMException {
  return new DOMException('The disk holding the settings is full.', 'QuotaExceededError');
}

async function checkSpace(): Promise<void> {
  let free: number | null;
  try {
    free = await settingsStorageSpace();
  } catch {
    return; // a host that cannot say
  }
  const wasFull = full;
  full = free !== null && free < minimumFreeBytes;
  if (full && !wasFull) notice();
}

/**
 * Asks the host about the room left, once for all writes made until its
 * answer comes (a slider drag writes many times); the promise settles when
 * the answer has been taken in.
 */
export function checkSettingsStorage(): Promise<void> {
  queued ??= Promise.resolve()
    .then(checkSpace)
    .finally(() => {
      queued = null;
    });
  return queued;
}
