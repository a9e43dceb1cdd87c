import { afterEach, beforeEach, vi } from 'vitest';
import { MemoryStorage } from './memoryStorage';

/**
 * Gives every test of the calling file a fresh, empty local storage, and
 * returns a function that reaches the current one.
 */
export function useMemoryStorage(): () => MemoryStorage {
  let storage = new MemoryStorage();
  beforeEach(() => {
    storage = new MemoryStorage();
    vi.stubGlobal('localStorage', storage);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });
  return () => storage;
}

/** Fills a storage with settings given by name (null leaves a key absent). */
export function storeSettings(storage: MemoryStorage, values: Record<string, string | null>): void {
  for (const [name, text] of Object.entries(values)) {
    if (text !== null) storage.setItem(`quillora.${name}`, text);
  }
}
