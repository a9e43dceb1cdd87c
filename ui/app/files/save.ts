// Writing documents: Save (with the rename after the first heading), Save as,
// the auto-save write, and bytes chosen through the save dialog.
import { save, type DialogFilter } from '../../host/dialog';
import { exists, fileVersion, FILE_CHANGED_ON_DISK, rename, writeFile, writeTextFile } from '../../host/fs';
import { flushPendingEdits } from '../pendingFlush';
import { isDesktop } from '../platform';
import { appStore, findDocument, type DocumentState } from '../store';
import { suggestedSavePath } from './dialogFolder';
import { clearDiskConflict, settleDiskChange } from './diskChanges';
import { hasByteOrderMark, knownVersion, moveDiskState, noteDiskFile, whileWriting } from './diskState';
import { isDamagedText, noteFileText } from './fileText';
import { firstHeadingTitle, pathForHeading } from './headings';
import { askYes, failureText, fileText, showError } from './messages';
import { displayName, markdownFileFilters } from './paths';
import { serializeRecord } from './serialize';

/** A write refused because another program changed the file since this window read or wrote it. */
export class ChangedOnDisk extends Error {
  constructor(readonly path: string) {
    super(`${path} changed on disk`);
  }
}

/**
 * Writes a document to `path` as it is now, then records the save: the
 * document takes the path, and is clean unless it changed while the write
 * was under way. A byte-order mark the document's file began with is kept.
 * Written to its own file, the document checks first that the file is still
 * the one it last read or wrote: when another program changed it, nothing is
 * written, the change is settled (a clean document takes the new text) and
 * the call rejects with `ChangedOnDisk`. Any other failure rejects with the
 * host's text and records nothing.
 */
export function writeDocument(doc: DocumentState, path: string): Promise<void> {
  return inTurn(path, () => writeNow(doc, path));
}

/** The write under way or waiting last for each path. */
const lastWrites = new Map<string, Promise<unknown>>();

/**
 * Runs `write` once every earlier write to `path` has ended: a write checks
 * the version the one before it left, and the host can finish a long text
 * after a short one sent later.
 */
function inTurn(path: string, write: () => Promise<void>): Promise<void> {
  const mine = (lastWrites.get(path) ?? Promise.resolve()).then(write, write);
  const settled = mine.catch(() => undefined);
  lastWrites.set(path, settled);
  void settled.then(() => {
    if (lastWrites.get(path) === settled) lastWrites.delete(path);
  });
  return mine;
}

async function writeNow(doc: DocumentState, path: string): Promise<void> {
  const text = serializeRecord(doc, appStore.getState().lineEnding);
  const written = { markdown: doc.markdown, frontmatter: doc.frontmatter };
  const bom = hasByteOrderMark(doc.filePath);
  const expected = path === doc.filePath ? knownVersion(path) : null;
  try {
    await whileWriting(path, async () => {
      const options = expected === null ? {} : { expectVersion: expected };
      // Known before the write ends, so that its own change report is not taken for another program's.
      noteDiskFile(path, await writeTextFile(path, bom ? `\uFEFF${text}` : text, options), bom);
    });
  } catch (reason) {
    if (reason !== FILE_CHANGED_ON_DISK) throw reason;
    await settleDiskChange(path);
    throw new ChangedOnDisk(path);
  }
  clearDiskConflict(path);
  appStore.getState().recordSave(doc.docId, path, written);
}

/** Tells the user a save failed, naming the file and the failure. */
export function reportSaveFailure(path: string, reason: unknown): Promise<void> {
  return showError(fileText('file.saveFailed', { name: displayName(path), error: failureText(reason) }));
}

/**
 * Saves an open document to its own path, reporting a failure. A file that
 * was not valid UTF-8 is written only after the user agreed. True when the
 * document is on disk.
 */
export async function saveToOwnPath(doc: DocumentState & { filePath: string }): Promise<boolean> {
  if (isDamagedText(doc.filePath)) {
    if (!(await askYes(fileText('file.saveInvalidText', { name: displayName(doc.filePath) })))) return false;
  }
  try {
    await writeDocument(doc, doc.filePath);
  } catch (reason) {
    // The banner speaks of a file changed on disk.
    if (!(reason instanceof ChangedOnDisk)) await reportSaveFailure(doc.filePath, reason);
    return false;
  }
  noteFileText(doc.filePath, true);
  return true;
}

/**
 * "Keep mine" on a file changed on disk: document `docId` is written over
 * the file as it is now. False when it is not on disk afterwards (the file
 * changed yet again, or the write failed and was reported).
 */
export async function keepMine(docId: number): Promise<boolean> {
  flushPendingEdits();
  const doc = findDocument(appStore.getState(), docId)?.doc;
  if (!doc?.filePath) return false;
  const path = doc.filePath;
  let version: string | null;
  try {
    version = await fileVersion(path);
  } catch (reason) {
    await reportSaveFailure(path, reason);
    return false;
  }
  noteDiskFile(path, version, hasByteOrderMark(path));
  const current = findDocument(appStore.getState(), docId)?.doc;
  if (!current || current.filePath !== path) return false;
  return saveToOwnPath({ ...current, filePath: path });
}

/** The auto-save write: the active document to its path, when it has one; it neither renames nor touches the recent files. */
export async function saveInPlace(): Promise<void> {
  const state = appStore.getState();
  if (state.filePath !== null) await writeDocument(state, state.filePath);
}

async function renameAfterHeading(doc: DocumentState, path: string): Promise<string> {
  const target = pathForHeading(path, doc.markdown);
  if (target === null || target === path) return path;
  try {
    if (await exists(target)) return path;
    // The host refuses to replace a file that appeared since the check.
    await rename(path, target, { noReplace: true });
  } catch {
    return path;
  }
  moveDiskState(path, target);
  return target;
}

/**
 * File › Save: flushes the views, writes the active document to its path
 * (an untitled one goes to Save as) and, with heading names on, renames the
 * file after its first heading unless a file of that name exists. A failure
 * is reported and the document stays unsaved.
 */
export async function saveDocument(): Promise<boolean> {
  flushPendingEdits();
  const state = appStore.getState();
  if (state.filePath === null) return saveDocumentAs();
  const doc: DocumentState & { filePath: string } = { ...state, filePath: state.filePath };
  if (!(await saveToOwnPath(doc))) return false;
  const finalPath = state.syncHeadingFilename && isDesktop ? await renameAfterHeading(doc, doc.filePath) : doc.filePath;
  if (finalPath !== doc.filePath) {
    appStore.getState().recordSave(doc.docId, finalPath, { markdown: doc.markdown, frontmatter: doc.frontmatter });
  }
  appStore.getState().addRecentFile(finalPath);
  return true;
}

/**
 * File › Save as: asks for a path (suggesting the first heading as the name)
 * and writes the document there. Cancelling does nothing; a failed write is
 * reported and the document keeps its old path.
 */
export async function saveDocumentAs(): Promise<boolean> {
  flushPendingEdits();
  const { docId, markdown } = appStore.getState();
  const name = firstHeadingTitle(markdown);
  let path: string | null;
  try {
    path = await save({ filters: markdownFileFilters, defaultPath: suggestedSavePath(name === null ? 'untitled.md' : `${name}.md`) });
  } catch (reason) {
    await showError(failureText(reason));
    return false;
  }
  if (path === null) return false;
  const entry = findDocument(appStore.getState(), docId);
  if (!entry) return false;
  try {
    await writeDocument(entry.doc, path);
  } catch (reason) {
    await reportSaveFailure(path, reason);
    return false;
  }
  noteFileText(path, true);
  appStore.getState().addRecentFile(path);
  return true;
}

/**
 * Writes bytes where the user chooses, the dialog starting beside the
 * document; false when the dialog is cancelled. A failed write rejects.
 */
export async function saveBlobWithDialog(
  data: Blob | Uint8Array,
  defaultName: string,
  filters: DialogFilter[],
): Promise<boolean> {
  const path = await save({ defaultPath: suggestedSavePath(defaultName), filters });
  if (path === null) return false;
  const bytes = data instanceof Uint8Array ? data : new Uint8Array(await data.arrayBuffer());
  await writeFile(path, bytes);
  return true;
}
