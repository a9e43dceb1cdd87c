// The find panel's state: open or closed, its mode and its options. It
// outlives the editor view, so a query survives closing the panel and a
// document switch; the window's keys and the Edit menu open it.
import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import type { FindOptions } from './findOperations';

export type FindMode = 'find' | 'replace';
export type FindSwitch = 'caseSensitive' | 'wholeWord' | 'regexp';

export interface FindState extends FindOptions {
  open: boolean;
  mode: FindMode;
  /** Raised by every `openPanel`: the panel refocuses its find field when it changes. */
  focusNonce: number;
  openPanel(mode: FindMode): void;
  close(): void;
  setMode(mode: FindMode): void;
  setQuery(query: string): void;
  setReplace(replace: string): void;
  toggle(name: FindSwitch): void;
}

/** The window's find and replace state. */
export const findStore = createStore<FindState>()((set) => ({
  open: false,
  mode: 'find',
  focusNonce: 0,
  query: '',
  replace: '',
  caseSensitive: false,
  regexp: false,
  wholeWord: false,
  openPanel: (mode) => set((s) => ({ open: true, mode, focusNonce: s.focusNonce + 1 })),
  close: () => set({ open: false }),
  setMode: (mode) => set({ mode }),
  setQuery: (query) => set({ query }),
  setReplace: (replace) => set({ replace }),
  toggle: (name) => set((s) => ({ [name]: !s[name] }) as Partial<FindState>),
}));

/** A component hook on one slice of the find state. */
export function useFindStore<T>(select: (state: FindState) => T): T {
  return useStore(findStore, select);
}

/** The options part of the find state. */
export function findOptionsOf(state: FindOptions): FindOptions {
  const { query, replace, caseSensitive, regexp, wholeWord } = state;
  return { query, replace, caseSensitive, regexp, wholeWord };
}
