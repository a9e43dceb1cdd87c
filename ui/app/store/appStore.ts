import { useStore } from 'zustand';
import { connectViewTranslate } from '../../i18n';
import { createAppStore, type AppStore } from './createAppStore';
import type { AppState } from './types';

let current: AppStore | null = null;

function built(): AppStore {
  if (!current) throw new Error('the application store is read before it is built');
  return current;
}

/**
 * Builds the window's store (start-up, after localization and the settings
 * migration; tests build a fresh one per case) and connects the components'
 * translate hook to its language fields.
 */
export function buildAppStore(): AppStore {
  current = createAppStore();
  connectViewTranslate(() => ({
    language: useAppStore((s) => s.language),
    customLocales: useAppStore((s) => s.customLocales),
  }));
  return current;
}

/** The window's application store: read the state, apply actions, subscribe. */
export const appStore: AppStore = {
  getState: () => built().getState(),
  getInitialState: () => built().getInitialState(),
  setState: ((partial: Parameters<AppStore['setState']>[0], replace?: boolean) =>
    built().setState(partial as AppState, replace as true)) as AppStore['setState'],
  subscribe: (listener) => built().subscribe(listener),
};

/** Selects a field of the store for a component, which is drawn again when the selected value changes. */
export function useAppStore<T>(selector: (state: AppState) => T): T {
  return useStore(built(), selector);
}
