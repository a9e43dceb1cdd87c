/**
 * A local storage held in memory, for tests and for pages without one.
 * `refuseWrites` makes every write fail as a full storage does.
 */
export class MemoryStorage implements Pick<Storage, 'getItem' | 'setItem' | 'removeItem' | 'clear' | 'key' | 'length'> {
  readonly entries = new Map<string, string>();
  refuseWrites = false;

  get length(): number {
    return this.entries.size;
  }

  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.refuseWrites) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    this.entries.set(key, String(value));
  }

  removeItem(key: string): void {
    this.entries.delete(key);
  }

  clear(): void {
    this.entries.clear();
  }

  key(index: number): string | null {
    return [...this.entries.keys()][index] ?? null;
  }

  /** The entries as a plain record, for comparing whole storages in tests. */
  snapshot(): Record<string, string> {
    return Object.fromEntries(this.entries);
  }
}
