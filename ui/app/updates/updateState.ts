import { useSyncExternalStore } from 'react';

// The update state of this window: one record, replaced on every change and
// never stored. Each window has its own.

export type UpdatePhase = 'idle' | 'checking' | 'uptodate' | 'unsupported' | 'available' | 'downloading' | 'ready' | 'error';

export interface UpdateState {
  readonly phase: UpdatePhase;
  /** The offered version, from the manifest. */
  readonly version: string | null;
  /** The offered version's release notes, or a web address. */
  readonly notes: string | null;
  /** Bytes downloaded so far. */
  readonly received: number;
  /** The download's size, when it announced one. */
  readonly total: number | null;
  /** The text of the last failure. */
  readonly error: string | null;
  /** The update dialog is shown. */
  readonly open: boolean;
  /** The notice pill is shown (while the dialog is not). */
  readonly notice: boolean;
}

export const initialUpdateState: UpdateState = {
  phase: 'idle',
  version: null,
  notes: null,
  received: 0,
  total: null,
  error: null,
  open: false,
  notice: false,
};

let state: UpdateState = initialUpdateState;
const listeners = new Set<() => void>();

/** The current state. */
export function getUpdateState(): UpdateState {
  return state;
}

/** Replaces the given fields in a new state record and tells every listener. */
export function setUpdateState(patch: Partial<UpdateState>): void {
  state = { ...state, ...patch };
  for (const listener of Array.from(listeners)) listener();
}

/** Calls `listener` after every change until the returned function is called. */
export function subscribeUpdateState(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** For a component: the current state, drawn again after every change. */
export function watchUpdateState(): UpdateState {
  return useSyncExternalStore(subscribeUpdateState, getUpdateState);
}

export function openUpdateDialog(): void {
  setUpdateState({ open: true, notice: false });
}

export function closeUpdateDialog(): void {
  setUpdateState({ open: false });
}

export function dismissUpdateNotice(): void {
  setUpdateState({ notice: false });
}

/** Back to the state at start (tests). */
export function resetUpdateState(): void {
  state = initialUpdateState;
  for (const listener of Array.from(listeners)) listener();
}
