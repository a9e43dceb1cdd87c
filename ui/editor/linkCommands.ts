// The link and image commands: "[text](url)" or "![alt](url)" in place of
// every selection range, with the URL taken from the clipboard when the
// setting asks for it.
import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { appStore } from '../app/store';
import { translate } from '../i18n/runtime';
import { resolveEditorView } from './activeView';

const CLIPBOARD_URL = /^(?:[a-z][a-z0-9+.-]*:\/\/|mailto:|www\.)\S+$/i;

/** The clipboard's trimmed text when it is a URL, else null; never fails. */
export async function readClipboardUrl(): Promise<string | null> {
  try {
    const text = (await navigator.clipboard.readText()).trim();
    return CLIPBOARD_URL.test(text) ? text : null;
  } catch {
    return null;
  }
}

/**
 * Link or image markup in place of every range: the selected text is the
 * label; without a URL the placeholder "url" is selected, with one the empty
 * label is, and with a URL and a label the cursor goes after the markup.
 */
export function linkMarkupSpec(state: EditorState, image: boolean, url: string | null, linkText: string): TransactionSpec {
  return {
    ...state.changeByRange((range) => {
      const selected = state.doc.sliceString(range.from, range.to);
      const label = selected || (image ? 'alt' : linkText);
      const open = (image ? '![' : '[') + label + '](';
      const insert = `${open}${url ?? 'url'})`;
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
  };
}

/** Writes link or image markup with `url` (or the placeholder) into the view and focuses it. */
export function insertLinkMarkup(view: EditorView, image: boolean, url: string | null): void {
  view.dispatch(linkMarkupSpec(view.state, image, url, translate('editor.linkText')));
  view.focus();
}

async function insertLinkOrImage(image: boolean, view?: EditorView): Promise<void> {
  const target = resolveEditorView(view);
  if (!target) return;
  const url = appStore.getState().linkFromClipboard ? await readClipboardUrl() : null;
  insertLinkMarkup(target, image, url);
}

/** The link command: "[text](url)" at every range. */
export const insertLink = (view?: EditorView): Promise<void> => insertLinkOrImage(false, view);
/** The image command: "![alt](url)" at every range. */
export const insertImage = (view?: EditorView): Promise<void> => insertLinkOrImage(true, view);
