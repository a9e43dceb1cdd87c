// Actions that edit the active document in place: text, history, view,
// frontmatter, direction and folds. None of them changes `revision`.
import { foldedIdsToKeys, readFoldedIds, readMindmapType, writeMindmapFlora, writeMindmapType } from '../../document';
import { sameKeySet, writeChoice, writeSwitch } from '../settings';
import { docFromText, writeFoldAnchors } from './documents';
import { historyLimit, patch, pushCapped } from './patch';
import type { AppState, DocumentActions, DocumentState, GetState, SetState, TabRecord } from './types';

type EditActions = Omit<
  DocumentActions,
  'newDoc' | 'newDocWithType' | 'importDoc' | 'loadFile' | 'openInTab' | 'selectTab' | 'closeTab'
>;

/** Applies a save to the document `docId`, wherever it is (shown or in a tab). */
function savedState(state: AppState, docId: number, path: string, clean: (doc: TabRecord | AppState) => boolean) {
  if (state.docId === docId) return patch(state, { filePath: path, dirty: state.dirty && !clean(state) });
  const index = state.tabs.findIndex((tab) => tab.id !== state.activeTabId && tab.docId === docId);
  const tab = state.tabs[index];
  if (!tab) return state;
  const dirty = tab.dirty && !clean(tab);
  if (tab.filePath === path && tab.dirty === dirty) return state;
  const tabs = [...state.tabs];
  tabs[index] = { ...tab, filePath: path, dirty };
  return { tabs };
}

export function editActions(set: SetState, get: GetState): EditActions {
  const setMode = (mode: AppState['mode']): void =>
    set((s) => patch(s, { mode, mindmapActivated: s.mindmapActivated || mode === 'mindmap' }));

  const setSplitView = (on: boolean): void => {
    writeSwitch('splitView', on);
    set((s) => patch(s, { splitView: on, mindmapActivated: s.mindmapActivated || on }));
  };

  return {
    setMarkdown: (text) =>
      set((s) =>
        s.markdown === text
          ? s
          : {
              markdown: text,
              dirty: true,
              undoStack: pushCapped(s.undoStack, s.markdown, historyLimit),
              redoStack: s.redoStack.length === 0 ? s.redoStack : [],
            },
      ),

    undo: () =>
      set((s) =>
        s.undoStack.length === 0
          ? s
          : {
              markdown: s.undoStack[s.undoStack.length - 1],
              undoStack: s.undoStack.slice(0, -1),
              redoStack: pushCapped(s.redoStack, s.markdown, historyLimit),
              dirty: true,
            },
      ),

    redo: () =>
      set((s) =>
        s.redoStack.length === 0
          ? s
          : {
              markdown: s.redoStack[s.redoStack.length - 1],
              redoStack: s.redoStack.slice(0, -1),
              undoStack: pushCapped(s.undoStack, s.markdown, historyLimit),
              dirty: true,
            },
      ),

    markSaved: (path) => set((s) => patch(s, { filePath: path, dirty: false })),

    recordSave: (docId, path, written) =>
      set((s) =>
        savedState(
          s,
          docId,
          path,
          (doc) => doc.markdown === written.markdown && doc.frontmatter === written.frontmatter && doc.heldFrontmatter === null,
        ),
      ),

    reloadDocument: (docId, text) =>
      set((s) => {
        const reloaded = (doc: DocumentState): Partial<DocumentState> => {
          const fresh = docFromText(doc.filePath ?? '', text, doc.mode, s.foldMemory);
          const changed = fresh.markdown !== doc.markdown;
          return {
            markdown: fresh.markdown,
            fileEol: fresh.fileEol,
            frontmatter: fresh.frontmatter,
            heldFrontmatter: null,
            docMindType: fresh.docMindType,
            mindmapActivated: doc.mindmapActivated || fresh.mindmapActivated,
            dirty: false,
            undoStack: changed ? pushCapped(doc.undoStack, doc.markdown, historyLimit) : doc.undoStack,
            redoStack: changed ? [] : doc.redoStack,
          };
        };
        if (s.docId === docId) {
          const fields = reloaded(s);
          return patch(s, { ...fields, mindDirection: fields.docMindType ?? s.mindDirectionDefault });
        }
        const index = s.tabs.findIndex((tab) => tab.id !== s.activeTabId && tab.docId === docId);
        const tab = s.tabs[index];
        if (!tab) return s;
        const tabs = [...s.tabs];
        tabs[index] = { ...tab, ...reloaded(tab) };
        return { tabs };
      }),

    setMode,
    toggleMode: () => setMode(get().mode === 'editor' ? 'mindmap' : 'editor'),

    setSplitView,
    toggleSplitView: () => setSplitView(!get().splitView),

    setFoldedKeys: (keys) =>
      set((s) => {
        if (sameKeySet(keys, s.foldedKeys)) return s;
        const foldedKeys = new Set(keys);
        return { foldedKeys, ...(s.foldMemory ? writeFoldAnchors(s, foldedKeys) : {}) };
      }),

    setFrontmatter: (value) =>
      set((s) => {
        const frontmatter = value === null || value.trim() === '' ? null : value;
        if (frontmatter !== s.frontmatter) return { frontmatter, heldFrontmatter: null, dirty: true };
        return patch(s, { heldFrontmatter: null });
      }),

    holdFrontmatter: (text) => set((s) => patch(s, { heldFrontmatter: text, dirty: true })),

    // Choosing a direction is an edit even when it repeats the current one:
    // it always marks the document changed and notifies the views.
    setDocMindType: (direction) =>
      set((s) => ({
        frontmatter: writeMindmapType(s.frontmatter, direction),
        docMindType: direction,
        mindDirection: direction,
        mindmapActivated: true,
        dirty: true,
      })),

    setDocMindFlora: (on) =>
      set((s) => {
        const typed = readMindmapType(s.frontmatter) === 'flora' ? writeMindmapType(s.frontmatter, 'side') : s.frontmatter;
        return patch(s, { frontmatter: writeMindmapFlora(typed, on), mindmapActivated: true, dirty: true });
      }),

    setMindDirection: (direction) => {
      const written = writeChoice('mindDirection', direction);
      set((s) => patch(s, { mindDirectionDefault: written, mindDirection: s.docMindType ?? written }));
    },

    setFoldMemory: (on) => {
      writeSwitch('foldMemory', on);
      set((s) => {
        if (!on) return patch(s, { foldMemory: false });
        if (s.foldedKeys.size === 0) {
          const stored = foldedIdsToKeys(s.markdown, readFoldedIds(s.frontmatter));
          if (stored.size > 0) return { foldMemory: true, foldedKeys: stored };
        }
        return patch(s, { foldMemory: true, ...writeFoldAnchors(s, s.foldedKeys) });
      });
    },
  };
}
