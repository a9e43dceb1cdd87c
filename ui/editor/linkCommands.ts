// The link and image commands: in docs mode they open the link and image
// dialog, otherwise they write the markup around the selection. A web
// address on the clipboard becomes the target when the setting asks for it.
import { EditorSelection } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { appStore } from '../app/store';
import { translate } from '../i18n';
import { resolveEditorView } from './activeView';
import { readClipboardUrl } from './clipboardCommands';
import { openLinkDialog } from './linkDialogStore';

/**
 * Writes a link (or image) in place of every selection range: the selected
 * text as its label, `url` (or the placeholder "url") as its target. Then the
 * cursor follows a complete link, the label is selected when it was made up,
 * and the placeholder is selected when there is no URL.
 */
export function insertLinkMarkup(view: EditorView, image: boolean, url: string | null): void {
  const fallbackLabel = image ? 'alt' : translate('editor.linkText');
  const target = url ?? 'url';
  view.dispatch(
    view.state.changeByRange((range) => {
      const selected = view.state.sliceDoc(range.from, range.to);
      const label = selected || fallbackLabel;
      const head = `${image ? '!' : ''}[${label}](`;
      const insert = `${head}${target})`;
      const labelFrom = range.from + head.length - 2 - label.length;
      const urlFrom = range.from + head.length;
      let selection;
      if (url === null) selection = EditorSelection.range(urlFrom, urlFrom + target.length);
      else if (selected) selection = EditorSelection.cursor(range.from + insert.length);
      else selection = EditorSelection.range(labelFrom, labelFrom + label.length);
      return { changes: { from: range.from, to: range.to, insert }, range: selection };
    }),
    { userEvent: 'input', scrollIntoView: true },
  );
  view.focus();
}

async function linkOrImage(image: boolean, view?: EditorView | null): Promise<void> {
  const target = resolveEditorView(view);
  if (!target) return;
  const url = appStore.getState().linkFromClipboard ? await readClipboardUrl() : null;
  if (appStore.getState().docsMode) openLinkDialog(image ? 'image' : 'link', target, url);
  else insertLinkMarkup(target, image, url);
}

/** The link command: the dialog in docs mode, else "[text](url)" around the selection. */
export function insertLink(view?: EditorView | null): Promise<void> {
  return linkOrImage(false, view);
}

/** The image command: the dialog in docs mode, else "![alt](url)" around the selection. */
export function insertImage(view?: EditorView | null): Promise<void> {
  return linkOrImage(true, view);
}
