// Building document records, moving them between the top level of the store
// and their tab entries, and writing folds into the text.
import {
  detectEol,
  ensureFoldAnchors,
  foldedIdsToKeys,
  hasMindmapPlugin,
  normalizeEol,
  readFoldedIds,
  readMindmapType,
  splitFrontmatter,
  writeFoldedIds,
} from '../../document';
import { translate } from '../../i18n';
import { isMindDirection, type MindDirection } from '../settings';
import type { AppState, DocumentState, TabRecord, ViewMode } from './types';

/** The fields of `DocumentState`, in the order they are copied. */
export const documentFieldNames = [
  'markdown',
  'fileEol',
  'filePath',
  'dirty',
  'frontmatter',
  'heldFrontmatter',
  'mindmapActivated',
  'mode',
  'docMindType',
  'foldedKeys',
  'undoStack',
  'redoStack',
  'docId',
] as const satisfies readonly (keyof DocumentState)[];

let lastDocId = 0;

/** A new identity for a document being built. */
export function nextDocId(): number {
  return ++lastDocId;
}

const noKeys: ReadonlySet<string> = new Set();
const noSnapshots: readonly string[] = [];

/** A fresh untitled document: a level-1 heading "Untitled" in the current language. */
export function untitledDoc(): DocumentState {
  return {
    markdown: `# ${translate('app.untitled')}\n`,
    fileEol: '\n',
    filePath: null,
    dirty: false,
    frontmatter: null,
    heldFrontmatter: null,
    mindmapActivated: false,
    mode: 'editor',
    docMindType: null,
    foldedKeys: noKeys,
    undoStack: noSnapshots,
    redoStack: noSnapshots,
    docId: nextDocId(),
  };
}

/** The window's first document: the given text (starter document or empty) in the start mode. */
export function initialDocument(markdown: string, mode: ViewMode): DocumentState {
  return { ...untitledDoc(), markdown, mode };
}

/** The direction a frontmatter fixes: its "mindmap_type" value ("flora" reads as "side"), when it is one of the six. */
export function docMindTypeOf(frontmatter: string | null): MindDirection | null {
  const value = readMindmapType(frontmatter);
  if (value === 'flora') return 'side';
  return isMindDirection(value) ? value : null;
}

/**
 * The document made from a file's text: line break noted and normalised,
 * frontmatter split off, view and direction taken from it, folds read from its
 * "folded:" line while fold memory is on. Clean, with empty histories.
 */
export function docFromText(
  path: string,
  text: string,
  startMode: ViewMode,
  foldMemory: boolean,
): DocumentState {
  const { frontmatter, body } = splitFrontmatter(normalizeEol(text));
  const mindmapActivated = hasMindmapPlugin(frontmatter);
  return {
    markdown: body,
    fileEol: detectEol(text),
    filePath: path,
    dirty: false,
    frontmatter,
    heldFrontmatter: null,
    mindmapActivated,
    mode: mindmapActivated ? 'mindmap' : startMode,
    docMindType: docMindTypeOf(frontmatter),
    foldedKeys: foldMemory ? foldedIdsToKeys(body, readFoldedIds(frontmatter)) : noKeys,
    undoStack: noSnapshots,
    redoStack: noSnapshots,
    docId: nextDocId(),
  };
}

/** The document fields of a state or record, nothing else. */
export function documentOf(source: DocumentState): DocumentState {
  const doc = {} as Record<keyof DocumentState, unknown>;
  for (const name of documentFieldNames) doc[name] = source[name];
  return doc as unknown as DocumentState;
}

/** The active document as a tab record (lists and sets shared: they are never changed in place). */
export function snapshotTab(state: AppState): TabRecord {
  return { id: state.activeTabId, ...documentOf(state) };
}

/** The tab list with the active tab's entry refreshed from the top level. */
export function tabsWithActiveSnapshot(state: AppState): TabRecord[] {
  return state.tabs.map((tab) => (tab.id === state.activeTabId ? snapshotTab(state) : tab));
}

/** The top-level fields that make a record the active document. */
export function restoreTab(record: TabRecord, defaultDirection: MindDirection): Partial<AppState> {
  return { ...documentOf(record), mindDirection: record.docMindType ?? defaultDirection, activeTabId: record.id };
}

/**
 * Writes folds into a document: an anchor on every folded node that has
 * children and none yet, and the "folded:" line listing them. Only the fields
 * that change are returned (with `dirty` set when any does).
 */
export function writeFoldAnchors(doc: DocumentState, keys: ReadonlySet<string>): Partial<DocumentState> {
  const { markdown, ids } = ensureFoldAnchors(doc.markdown, keys);
  const frontmatter = writeFoldedIds(doc.frontmatter, ids);
  const changes: Partial<DocumentState> = {};
  if (markdown !== doc.markdown) Object.assign(changes, { markdown, dirty: true });
  if (frontmatter !== doc.frontmatter) Object.assign(changes, { frontmatter, dirty: true });
  return changes;
}

/** An open document with its tab id; `active` when it is the document shown. */
export interface OpenDocument {
  doc: DocumentState;
  tabId: string;
  active: boolean;
}

/** Every open document: the active one first, then the others in tab order. */
export function openDocuments(state: AppState): OpenDocument[] {
  return [
    { doc: documentOf(state), tabId: state.activeTabId, active: true },
    ...state.tabs.filter((tab) => tab.id !== state.activeTabId).map((tab) => ({ doc: tab, tabId: tab.id, active: false })),
  ];
}

/** The open document with this identity, or null when it was closed or replaced. */
export function findDocument(state: AppState, docId: number): OpenDocument | null {
  return openDocuments(state).find((entry) => entry.doc.docId === docId) ?? null;
}
