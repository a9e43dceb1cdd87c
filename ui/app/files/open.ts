// Opening documents: a path (from the dialog, a recent entry, a drop or the
// host), read strictly as UTF-8 and shown in this window.
import { translate } from '../../i18n';
import { open } from '../../host/dialog';
import { exists } from '../../host/fs';
import { isMobile } from '../platform';
import { appStore, openDocuments } from '../store';
import { decideInTurn, focusWindowWithFile, noteOpeningHere } from '../windows';
import { clearDiskConflict } from './diskChanges';
import { noteDiskFile } from './diskState';
import { noteFileText, readDocumentText } from './fileText';
import { settleActiveDocument } from './guard';
import { headingForEmptyFile } from './headings';
import { fileText, showWarning } from './messages';
import { displayName, markdownFileFilters } from './paths';
import { findSameFile, sameFile } from './sameFile';
import { LARGE_TEXT_CHARS, nextTask } from '../pageTurn';

export interface OpenFileOptions {
  /**
   * In window mode "window" on a desktop, first ask whether a window shows
   * the file already and bring that one to the front instead (default true).
   */
  dedupe?: boolean;
}

/**
 * Whether the file may open in this window, decided in turn with this
 * window's other opens: not when the active document is that file already,
 * nor, with `dedupe`, when this or another window shows it or is opening it
 * (that window comes to the front).
 */
async function mayOpenHere(path: string, options: OpenFileOptions): Promise<boolean> {
  const { windowMode, filePath } = appStore.getState();
  if (filePath !== null && (await sameFile(filePath, path))) return false;
  const dedupe = options.dedupe !== false && !isMobile && windowMode === 'window';
  return !(dedupe && (await focusWindowWithFile(path)));
}

/** In tab mode, the path of an open tab that has the same file (selected instead), else `path`. */
async function pathInTabs(path: string): Promise<string> {
  const { filePath, tabs } = appStore.getState();
  const open = [filePath, ...tabs.map((tab) => tab.filePath)].filter((held): held is string => Boolean(held));
  return (await findSameFile(path, open)) ?? path;
}

/**
 * Reads a file and shows it in this window: in a tab in tab mode (a tab that
 * has that file, under any path, is selected instead), else in place of the
 * active document, which is settled first (saved, or asked about). A failed
 * read rejects before anything changes; a file that is not UTF-8 opens with
 * a warning.
 */
export async function openFile(path: string, options: OpenFileOptions = {}): Promise<void> {
  const opened = await decideInTurn(async () => ((await mayOpenHere(path, options)) ? noteOpeningHere(path) : null));
  if (opened === null) return;
  try {
    const read = await readDocumentText(path);
    // Reading and decoding a large file took a task already; showing it takes the next.
    if (read.text.length >= LARGE_TEXT_CHARS) await nextTask();
    const text = appStore.getState().autoHeadingOnEmpty ? headingForEmptyFile(path, read.text) : read.text;
    if (!(await settleActiveDocument())) return;
    const tabMode = appStore.getState().windowMode === 'tab';
    const shown = tabMode ? await pathInTabs(path) : path;
    noteFileText(shown, read.valid);
    const state = appStore.getState();
    const held = new Set(openDocuments(state).map((entry) => entry.doc.docId));
    if (tabMode) state.openInTab(shown, text);
    else state.loadFile(shown, text);
    // A tab that already held the file keeps what it knew of it.
    if (!held.has(appStore.getState().docId)) {
      noteDiskFile(shown, read.version, read.bom);
      clearDiskConflict(shown);
    }
    appStore.getState().addRecentFile(shown);
    if (!read.valid) await showWarning(fileText('file.invalidText', { name: displayName(shown) }));
  } finally {
    opened();
  }
}

/** Opens an entry of the recent files; one whose file is gone leaves the list with a warning. */
export async function openRecentFile(path: string): Promise<void> {
  let present = true;
  try {
    present = await exists(path);
  } catch {
    // Unknown: let the read decide.
  }
  if (!present) {
    appStore.getState().removeRecentFile(path);
    await showWarning(translate('file.notFound', { path }));
    return;
  }
  await openFile(path);
}

/** File › Open…: one Markdown file chosen in the system dialog; cancelling does nothing. */
export async function openFileDialog(): Promise<void> {
  const path = await open({ multiple: false, directory: false, filters: markdownFileFilters });
  if (typeof path === 'string') await openFile(path);
}
