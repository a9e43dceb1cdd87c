// No lost work: before a document is replaced or dropped (open, new, tab
// switch, closing a tab or the window) the views hand in their pending edits,
// a changed document that has a file is saved, and the user is asked about
// one that cannot be saved. A question that cannot be shown counts as "No".
import { translate } from '../../i18n';
import { flushPendingEdits } from '../pendingFlush';
import type { MindDirection } from '../../mindmap/directions';
import { appStore, findDocument, openDocuments, type DocumentState, type OpenDocument } from '../store';
import { isDamagedText } from './fileText';
import { askYes } from './messages';
import { displayName } from './paths';
import { saveToOwnPath } from './save';

/** A changed document is saved again at most this often while the user keeps typing during its save. */
const saveAttempts = 3;

function hasOwnFile(doc: DocumentState): doc is DocumentState & { filePath: string } {
  return doc.filePath !== null && !isDamagedText(doc.filePath);
}

/**
 * Asks whether a changed document may be dropped. Where a tab bar shows the
 * document the question speaks of its tab; elsewhere it names the document.
 */
function askDiscard(doc: DocumentState): Promise<boolean> {
  if (appStore.getState().windowMode === 'tab') return askYes(translate('tab.closeConfirm'));
  const name = doc.filePath === null ? translate('app.untitled') : displayName(doc.filePath);
  return askYes(translate('file.closeConfirm', { name }));
}

/**
 * Makes an open document safe to drop: saved when it has a file (reported and
 * asked about when that fails), asked about when it has none. True when it
 * may be dropped.
 */
async function release(entry: OpenDocument): Promise<boolean> {
  let current: DocumentState | undefined = entry.doc;
  for (let attempt = 0; attempt < saveAttempts && current?.dirty; attempt++) {
    if (!hasOwnFile(current) || !(await saveToOwnPath(current))) return askDiscard(current);
    current = findDocument(appStore.getState(), current.docId)?.doc;
  }
  return current?.dirty ? askDiscard(current) : true;
}

/**
 * Readies the active document for being replaced by another: pending edits
 * flushed; a changed document with a file saved. Outside tab mode, where the
 * replacement drops the document, one that cannot be saved is asked about.
 * False when the replacement must not happen.
 */
export async function settleActiveDocument(): Promise<boolean> {
  flushPendingEdits();
  const state = appStore.getState();
  const [active] = openDocuments(state);
  if (!active || !active.doc.dirty) return true;
  if (state.windowMode === 'tab') {
    if (hasOwnFile(active.doc)) await saveToOwnPath(active.doc);
    // Keys typed while the save ran go into the tab before it is left.
    flushPendingEdits();
    return true;
  }
  return release(active);
}

/** New document (menu, keys, "+" of the tab bar), after settling the active one. */
export async function newDocument(): Promise<void> {
  if (await settleActiveDocument()) appStore.getState().newDoc();
}

/**
 * New document shown as a map in `direction` (with `flora`, a flower map), after
 * settling the active one: the New document list of the File menu.
 */
export async function newMapDocument(direction: MindDirection, flora = false): Promise<void> {
  if (!(await settleActiveDocument())) return;
  appStore.getState().newDocWithType(direction);
  if (flora) appStore.getState().setDocMindFlora(true);
}

/** Shows another tab, after settling the active one (it stays in its tab). */
export async function switchTab(id: string): Promise<void> {
  if (id === appStore.getState().activeTabId) return;
  await settleActiveDocument();
  appStore.getState().selectTab(id);
}

/** Closes a tab once its document is saved, or the user agreed to drop it. False when the tab stays. */
export async function requestTabClose(id: string): Promise<boolean> {
  if (id === appStore.getState().activeTabId) flushPendingEdits();
  const entry = openDocuments(appStore.getState()).find((candidate) => candidate.tabId === id);
  if (!entry) return false;
  if (!(await release(entry))) return false;
  appStore.getState().closeTab(id);
  return true;
}

/**
 * Decides whether the window may close: every open document, hidden tabs
 * included, is saved or, when it cannot be, shown and asked about. False
 * keeps the window open.
 */
export async function confirmWindowClose(): Promise<boolean> {
  flushPendingEdits();
  for (const entry of openDocuments(appStore.getState())) {
    const current = findDocument(appStore.getState(), entry.doc.docId);
    if (!current || !current.doc.dirty) continue;
    if (!hasOwnFile(current.doc) && !current.active && appStore.getState().windowMode === 'tab') {
      appStore.getState().selectTab(current.tabId);
    }
    if (!(await release(findDocument(appStore.getState(), entry.doc.docId) ?? current))) return false;
  }
  return true;
}
