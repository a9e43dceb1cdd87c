// Actions that replace the active document: new, import, load, and the tabs.
// Each of them adds one to `revision` unless it changes nothing. They never
// save or ask: callers settle the document they replace first.
import { writeMindmapType } from '../../document';
import { docFromText, restoreTab, snapshotTab, tabsWithActiveSnapshot, untitledDoc } from './documents';
import type { AppState, DocumentActions, DocumentState, SetState, Update } from './types';

type ReplaceActions = Pick<
  DocumentActions,
  'newDoc' | 'newDocWithType' | 'importDoc' | 'loadFile' | 'openInTab' | 'selectTab' | 'closeTab'
>;

/** The fields that show `doc` in place of the active document (tabs untouched). */
function inPlace(state: AppState, doc: DocumentState): Partial<AppState> {
  return { ...doc, mindDirection: doc.docMindType ?? state.mindDirectionDefault, revision: state.revision + 1 };
}

export function replaceActions(set: SetState, nextTabId: () => string): ReplaceActions {
  /** Outside tab mode the active document is replaced; in tab mode `doc` opens in a new tab at the end. */
  function place(state: AppState, doc: DocumentState): Update {
    if (state.windowMode !== 'tab') return inPlace(state, doc);
    const id = nextTabId();
    return { ...inPlace(state, doc), tabs: [...tabsWithActiveSnapshot(state), { id, ...doc }], activeTabId: id };
  }

  const fromFile = (s: AppState, path: string, text: string): DocumentState =>
    docFromText(path, text, s.startMode, s.foldMemory);

  return {
    newDoc: () => set((s) => place(s, untitledDoc())),

    newDocWithType: (direction) =>
      set((s) =>
        place(s, {
          ...untitledDoc(),
          mode: 'mindmap',
          mindmapActivated: true,
          docMindType: direction,
          frontmatter: writeMindmapType(null, direction),
        }),
      ),

    importDoc: (text) => set((s) => place(s, { ...fromFile(s, '', text), filePath: null, dirty: true })),

    loadFile: (path, text) => set((s) => inPlace(s, fromFile(s, path, text))),

    openInTab: (path, text) =>
      set((s) => {
        if (path !== '') {
          if (s.filePath === path) return s;
          const held = s.tabs.find((tab) => tab.id !== s.activeTabId && tab.filePath === path);
          if (held) {
            return { tabs: tabsWithActiveSnapshot(s), ...restoreTab(held, s.mindDirectionDefault), revision: s.revision + 1 };
          }
        }
        const doc = fromFile(s, path, text);
        if (s.filePath === null && !s.dirty) {
          return {
            ...inPlace(s, doc),
            tabs: s.tabs.map((tab) => (tab.id === s.activeTabId ? { id: tab.id, ...doc } : tab)),
          };
        }
        const id = nextTabId();
        return { ...inPlace(s, doc), tabs: [...tabsWithActiveSnapshot(s), { id, ...doc }], activeTabId: id };
      }),

    selectTab: (id) =>
      set((s) => {
        const chosen = id === s.activeTabId ? undefined : s.tabs.find((tab) => tab.id === id);
        if (!chosen) return s;
        return { tabs: tabsWithActiveSnapshot(s), ...restoreTab(chosen, s.mindDirectionDefault), revision: s.revision + 1 };
      }),

    closeTab: (id) =>
      set((s) => {
        const index = s.tabs.findIndex((tab) => tab.id === id);
        if (index < 0) return s;
        if (s.tabs.length === 1) {
          const fresh = untitledDoc();
          return { ...inPlace(s, fresh), tabs: [{ id, ...fresh }], activeTabId: id };
        }
        const rest = s.tabs.filter((tab) => tab.id !== id);
        if (id !== s.activeTabId) {
          return { tabs: rest.map((tab) => (tab.id === s.activeTabId ? snapshotTab(s) : tab)) };
        }
        const next = rest[index] ?? rest[rest.length - 1];
        if (!next) return s;
        return { tabs: rest, ...restoreTab(next, s.mindDirectionDefault), revision: s.revision + 1 };
      }),
  };
}
