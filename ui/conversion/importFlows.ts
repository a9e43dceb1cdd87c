// File › Import: a word-processor, web or e-book document through Pandoc, or
// the text of a PDF, shown as a new unsaved document of the window.
import { failureText } from '../app/files/messages';
import { translate } from '../i18n';
import type { DialogFilter } from '../host/dialog';
import { conversionFailure } from './failures';
import type { FlowDeps } from './flowDeps';

export const documentFilters: DialogFilter[] = [{ name: 'Documents', extensions: ['docx', 'odt', 'rtf', 'html', 'htm', 'epub'] }];
export const pdfFilters: DialogFilter[] = [{ name: 'PDF', extensions: ['pdf'] }];

/** What an empty conversion gives: an empty level-1 heading. */
const EMPTY_IMPORT = '# \n';

/** Shows `text` as the window's document once the one it replaces is settled (saved, or agreed to drop). */
async function showImported(deps: FlowDeps, text: string): Promise<void> {
  if (await deps.store.settleActiveDocument()) deps.store.importDoc(text);
}

/** Import › From Word/Document: a chosen document converted by Pandoc; every failure ends in a message box. */
export async function importFromDocument(deps: FlowDeps): Promise<void> {
  const path = await deps.dialog.openFile(documentFilters);
  if (!path) return;
  let text: string;
  try {
    text = await deps.busy(() => deps.bridge.invoke<string>('import_pandoc', { input: path }));
  } catch (reason) {
    const failure = conversionFailure(reason, 'pandoc.importFailed');
    await deps.dialog.message(failure.text, failure.kind);
    return;
  }
  await showImported(deps, text.trim() === '' ? EMPTY_IMPORT : text);
}

/** Import › From PDF: after the warning that only text is read, a chosen PDF's text; an empty one is reported. */
export async function importFromPdf(deps: FlowDeps): Promise<void> {
  const path = await deps.dialog.openFile(pdfFilters);
  if (!path) return;
  if (!(await deps.dialog.ask(translate('pandoc.pdfImportWarning')))) return;
  let text: string;
  try {
    text = await deps.busy(() => deps.bridge.invoke<string>('import_pdf', { input: path }));
  } catch (reason) {
    await deps.dialog.message(translate('pandoc.importFailed', { error: failureText(reason) }), 'error');
    return;
  }
  if (text.trim() === '') {
    await deps.dialog.message(translate('pandoc.pdfImportEmpty'), 'warning');
    return;
  }
  await showImported(deps, text);
}
