import type { AppState, Update } from './types';

/**
 * The fields that really change, or the state itself when none does, so that
 * an action that would change nothing calls no listener.
 */
export function patch(state: AppState, changes: Partial<AppState>): Update {
  for (const key of Object.keys(changes) as (keyof AppState)[]) {
    if (!Object.is(state[key], changes[key])) return changes;
  }
  return state;
}

/** The list with `item` appended, keeping only the last `limit` entries. */
export function pushCapped<T>(list: readonly T[], item: T, limit: number): readonly T[] {
  const kept = list.length >= limit ? list.slice(list.length - limit + 1) : list;
  return [...kept, item];
}

/** The store's undo and redo stacks keep this many snapshots each. */
export const historyLimit = 100;
