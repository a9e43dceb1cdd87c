// A pasted image saved as a file in the image folder beside the document,
// and a Markdown image pointing at it put where the selection is once the
// file is written.
//
// WebKitGTK hands the page a paste event without types or items when the
// clipboard holds only an image; the asynchronous clipboard read inside
// that event does see it. So an event without any data is taken over here
// and its content read that way (image, else HTML, else plain text).
import { EditorView } from '@codemirror/view';
import { failureText, showError, showWarning } from '../../app/files/messages';
import { appStore } from '../../app/store';
import { exists, mkdir, writeFile } from '../../host/fs';
import { translate } from '../../i18n';
import { getActiveEditorView } from '../activeView';
import { pasteHtml, takesHtmlPaste, insertPasted } from './htmlPaste';
import { imageFileName, imageMarkdown, imageTarget } from './imageTarget';
import { hostPasteRunning } from './hostPaste';

/**
 * Saves `image` for the active document and inserts its Markdown image at
 * the selection of that moment; warns for an untitled document and reports
 * a failed write. Nothing is inserted once `view` is no longer the active
 * view or the document's path has changed meanwhile.
 */
export async function saveClipboardImage(view: EditorView, image: Blob): Promise<void> {
  const { filePath, imageSaveDir } = appStore.getState();
  if (filePath === null) {
    await showWarning(translate('image.saveFirst'));
    return;
  }
  const now = Date.now();
  let n = Math.floor(Math.random() * 1000);
  let target = imageTarget(filePath, imageSaveDir, imageFileName(image.type, now, n));
  try {
    if (target.folder !== null) await mkdir(target.folder, { recursive: true });
    // A file already there (of this name) is never written over: the next number is taken.
    while (await exists(target.file)) target = imageTarget(filePath, imageSaveDir, imageFileName(image.type, now, ++n));
    await writeFile(target.file, new Uint8Array(await image.arrayBuffer()));
  } catch (reason) {
    await showError(translate('image.saveFailed', { error: failureText(reason) }));
    return;
  }
  if (getActiveEditorView() !== view || appStore.getState().filePath !== filePath) return;
  insertPasted(view, imageMarkdown(target.link));
}

/** Pastes what the asynchronous clipboard read gives: an image, else HTML as Markdown, else the plain text. */
async function pasteFromClipboardRead(view: EditorView): Promise<void> {
  let items: ClipboardItems;
  try {
    items = await navigator.clipboard.read();
  } catch {
    return;
  }
  const typed = async (type: string): Promise<Blob | null> => {
    const item = items.find((candidate) => candidate.types.includes(type));
    return item ? item.getType(type) : null;
  };
  const imageType = items.flatMap((item) => item.types).find((type) => type.startsWith('image/'));
  if (imageType) {
    const blob = await typed(imageType);
    if (blob) return saveClipboardImage(view, blob.type ? blob : new Blob([blob], { type: imageType }));
  }
  const html = (await (await typed('text/html'))?.text()) ?? '';
  const plain = (await (await typed('text/plain'))?.text()) ?? '';
  if (takesHtmlPaste(view, html)) return pasteHtml(view, html, plain);
  if (plain && getActiveEditorView() === view) insertPasted(view, plain);
}

function fail(reason: unknown): void {
  console.error('paste failed', reason);
}

/** The paste handler that takes an image off the clipboard; true when it did. */
export const imagePasteHandler = EditorView.domEventHandlers({
  paste(event, view) {
    const data = event.clipboardData;
    if (!data) return false;
    if (data.types.length === 0 && data.items.length === 0 && typeof navigator.clipboard?.read === 'function') {
      if (hostPasteRunning()) return false;
      event.preventDefault();
      pasteFromClipboardRead(view).catch(fail);
      return true;
    }
    for (const item of Array.from(data.items)) {
      if (item.kind !== 'file' || !item.type.startsWith('image/')) continue;
      const file = item.getAsFile();
      if (!file) continue;
      event.preventDefault();
      saveClipboardImage(view, file).catch(fail);
      return true;
    }
    return false;
  },
});
