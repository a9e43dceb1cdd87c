// Opening documents: a path (from the dialog, a recent entry, a drop or the
// host), read strictly as UTF-8 and shown in this window.
import { translate } from '../../i18n';
import { open } from '../../host/dialog';
import { exists } from '../../host/fs';
import { isMobile } from '../platform';
import { appStore } from '../store';
import { focusWindowWithFile } from '../windows';
import { noteFileText, readDocumentText } from './fileText';
import { settleActiveDocument } from './guard';
import { headingForEmptyFile } from './headings';
import { fileText, showWarning } from './messages';
import { displayName, markdownFileFilters } from './paths';

export interface OpenFileOptions {
  /**
   * In window mode "window" on a desktop, first ask whether a window shows
   * the file already and bring that one to the front instead (default true).
   */
  dedupe?: boolean;
}

/**
 * Reads a file and shows it in this window: in a tab in tab mode (a tab that
 * has it is selected instead), else in place of the active document, which is
 * settled first (saved, or asked about). A failed read rejects before
 * anything changes; a file that is not UTF-8 opens with a warning.
 */
export async function openFile(path: string, options: OpenFileOptions = {}): Promise<void> {
  const start = appStore.getState();
  if (start.windowMode !== 'tab' && start.filePath === path) return;
  const dedupe = options.dedupe !== false && !isMobile && start.windowMode === 'window';
  if (dedupe && (await focusWindowWithFile(path))) return;
  const read = await readDocumentText(path);
  const text = start.autoHeadingOnEmpty ? headingForEmptyFile(path, read.text) : read.text;
  if (!(await settleActiveDocument())) return;
  noteFileText(path, read.valid);
  const state = appStore.getState();
  if (state.windowMode === 'tab') state.openInTab(path, text);
  else state.loadFile(path, text);
  appStore.getState().addRecentFile(path);
  if (!read.valid) await showWarning(fileText('file.invalidText', { name: displayName(path) }));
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
