import { createStore, type StoreApi } from 'zustand/vanilla';
import { currentLanguage, listCustomLocales } from '../../i18n';
import { readSettings, starterDocument } from '../settings';
import { editActions } from './documentActions';
import { initialDocument } from './documents';
import { languageActions } from './languageActions';
import { listActions } from './listActions';
import { settingsActions } from './settingsActions';
import { replaceActions } from './tabActions';
import type { AppState } from './types';

export type AppStore = StoreApi<AppState>;

/**
 * Builds a window's store from local storage and the localization runtime:
 * the first document (the starter document when `startWithExample` is on, else
 * empty) is both the active document and the single tab "tab-1".
 */
export function createAppStore(): AppStore {
  let lastTabNumber = 0;
  const nextTabId = (): string => `tab-${++lastTabNumber}`;

  return createStore<AppState>()((set, get) => {
    const settings = readSettings();
    const first = initialDocument(
      settings.startWithExample ? starterDocument(settings.editorListIndent) : '',
      settings.startMode,
    );
    const id = nextTabId();
    return {
      ...settings,
      ...first,
      tabs: [{ id, ...first }],
      activeTabId: id,
      revision: 0,
      mindDirection: settings.mindDirectionDefault,
      language: currentLanguage(),
      customLocales: listCustomLocales(),
      ...editActions(set, get),
      ...replaceActions(set, nextTabId),
      ...listActions(set, get),
      ...languageActions(set, get),
      ...settingsActions(set, get),
    };
  });
}
