// Another program changed an open document's file. A document without
// unsaved edits takes the new text; one with edits is not written over: its
// file is marked changed on disk, and the banner lets the user reload
// (dropping the edits) or keep theirs (written over the file by a save).
import { create } from 'zustand';
import { flushPendingEdits } from '../pendingFlush';
import { appStore, findDocument, openDocuments, type DocumentState } from '../store';
import { knownVersion, noteDiskFile } from './diskState';
import { noteFileText, readDocumentText } from './fileText';

interface DiskConflicts {
  /** Paths of open documents whose file changed on disk while they held unsaved edits. */
  paths: ReadonlySet<string>;
}

/** The files changed on disk under unsaved edits; the banner reads it. */
export const useDiskConflicts = create<DiskConflicts>(() => ({ paths: new Set() }));

/** True while the file at `path` changed on disk under unsaved edits. */
export function hasDiskConflict(path: string | null): boolean {
  return path !== null && useDiskConflicts.getState().paths.has(path);
}

function setConflict(path: string, on: boolean): void {
  const { paths } = useDiskConflicts.getState();
  if (paths.has(path) === on) return;
  const next = new Set(paths);
  if (on) next.add(path);
  else next.delete(path);
  useDiskConflicts.setState({ paths: next });
}

/** The file at `path` holds what this window wrote or read last: no question about it remains. */
export function clearDiskConflict(path: string): void {
  setConflict(path, false);
}

function openDocumentsAt(path: string): DocumentState[] {
  return openDocuments(appStore.getState())
    .map((entry) => entry.doc)
    .filter((doc) => doc.filePath === path);
}

/**
 * Reads the file again into document `docId`, dropping its unsaved edits.
 * False when the file cannot be read (it stays as it was), or when the
 * document gained edits during the read.
 */
export async function reloadFromDisk(docId: number, options: { discardEdits: boolean }): Promise<boolean> {
  flushPendingEdits();
  const before = findDocument(appStore.getState(), docId)?.doc;
  const path = before?.filePath;
  if (!before || !path) return false;
  let read;
  try {
    read = await readDocumentText(path);
  } catch {
    return false;
  }
  // Keys typed during the read are edits of the old text: they are kept, and asked about.
  flushPendingEdits();
  const now = findDocument(appStore.getState(), docId)?.doc;
  if (!now || now.filePath !== path) return false;
  if (!options.discardEdits && (now.dirty || now.markdown !== before.markdown || now.frontmatter !== before.frontmatter)) {
    setConflict(path, true);
    return false;
  }
  appStore.getState().reloadDocument(docId, read.text);
  noteFileText(path, read.valid);
  noteDiskFile(path, read.version, read.bom);
  setConflict(path, false);
  return true;
}

/**
 * Another program changed or replaced the file at `path`: each open document
 * of it without unsaved edits takes the new text, and one with edits is
 * marked changed on disk (it is not written over).
 */
export async function settleDiskChange(path: string): Promise<void> {
  flushPendingEdits();
  for (const doc of openDocumentsAt(path)) {
    if (doc.dirty) setConflict(path, true);
    else await reloadFromDisk(doc.docId, { discardEdits: false });
  }
}

/**
 * True when the file at `path` is no longer the version this window last read
 * or wrote. A missing file counts as unchanged (the next save writes it
 * again), and so does one whose last version is unknown.
 */
export function differsFromKnown(path: string, version: string | null): boolean {
  const known = knownVersion(path);
  return version !== null && known !== null && version !== known;
}
