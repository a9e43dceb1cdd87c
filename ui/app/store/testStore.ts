import { beforeEach } from 'vitest';
import { markdownToMindTree, walkNodeKeys } from '../../document';
import { startLocalization } from '../../i18n';
import { storeSettings, useMemoryStorage } from '../settings/testStorage';
import type { MemoryStorage } from '../settings/memoryStorage';
import { appStore, buildAppStore } from './appStore';
import type { AppState } from './types';

/**
 * Gives every test of the calling file a fresh local storage (filled with
 * `settings`, by setting name) and a window store built from it in English.
 */
export function useFreshStore(settings: () => Record<string, string | null> = () => ({})): {
  storage: () => MemoryStorage;
  state: () => AppState;
} {
  const storage = useMemoryStorage();
  beforeEach(() => {
    storeSettings(storage(), settings());
    startLocalization('en-US');
    buildAppStore();
  });
  return { storage, state: () => appStore.getState() };
}

/** Counts the store's change notifications from now on. */
export function countNotifications(): () => number {
  let count = 0;
  appStore.subscribe(() => {
    count++;
  });
  return () => count;
}

/** The node key of the node whose topic is `topic` in the body's mind tree. */
export function keyOfTopic(body: string, topic: string): string {
  let found: string | undefined;
  walkNodeKeys(markdownToMindTree(body).nodeData, (node, key) => {
    if (node.topic === topic) found ??= key;
  });
  if (found === undefined) throw new Error(`no node "${topic}"`);
  return found;
}
