// The link and image commands: in docs mode they open the link and image
// dialog, otherwise they write "[text](url)" or "![alt](url)" in place of
// every selection range. A web address on the clipboard becomes the target
// when the setting asks for it.
import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { appStore } from '../app/store';
import { translate } from '../i18n/runtime';
import { resolveEditorView } from './activeView';
import { readClipboardUrl } from './clipboardCommands';
import { openLinkDialog } from './linkDialogStore';
import { linkDestination, linkLabel } from './linkMarkup';

/**
 * Link or image markup in place of every range: the selected text is the
 * label; without a URL the placeholder "url" is selected, with one the empty
 * label is, and with a URL and a label the cursor goes after the markup.
 * Stray brackets in the label are escaped, and a target that would end
 * the link early goes between "<" and ">".
 */
export function linkMarkupSpec(state: EditorState, image: boolean, url: string | null, linkText: string): TransactionSpec {
  return {
    ...state.changeByRange((range) => {
      const selected = state.doc.sliceString(range.from, range.to);
      const label = selected ? linkLabel(selected) : image ? 'alt' : linkText;
      const open = (image ? '![' : '[') + label + '](';
      const insert = `${open}${url === null ? 'url' : linkDestination(url)})`;
      const labelFrom = range.from + (image ? 2 : 1);
      const urlFrom = range.from + open.length;
      const selection =
        url === null
          ? EditorSelection.range(urlFrom, urlFrom + 3)
          : selected
            ? EditorSelection.cursor(range.from + insert.length)
            : EditorSelection.range(labelFrom, labelFrom + label.length);
      return { changes: { from: range.from, to: range.to, insert }, range: selection };
    }),
    userEvent: 'input.format',
    scrollIntoView: true,
  };
}

/** Writes link or image markup with `url` (or the placeholder) into the view and focuses it. */
export function insertLinkMarkup(view: EditorView, image: boolean, url: string | null): void {
  view.dispatch(linkMarkupSpec(view.state, image, url, translate('editor.linkText')));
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
