// Rich text pasted as Markdown. Inside code the editor's own plain paste
// runs. The conversion runs in a worker (a large web page takes seconds),
// so the paste is taken at once and its text inserted when the Markdown is
// ready: the plain text where the Markdown says nothing more.
import { EditorView } from '@codemirror/view';
import { getActiveEditorView } from '../activeView';
import { isCursorInCode } from '../cursorInCode';
import { withoutComments } from './htmlComments';
import { convertPastedHtml } from './markdownWorker';

/** True when clipboard `html` is worth converting where the cursor is: not blank, not only comments, not in code. */
export function takesHtmlPaste(view: EditorView, html: string): boolean {
  return withoutComments(html).trim() !== '' && !isCursorInCode(view);
}

/** What to insert for converted `markdown` beside the clipboard's `plain` text. */
export function pastedText(markdown: string, plain: string): string {
  return markdown === '' || markdown === plain.trim() ? plain : markdown;
}

/** Replaces the selection with pasted `text` and gives the editor the focus. */
export function insertPasted(view: EditorView, text: string): void {
  view.dispatch(view.state.replaceSelection(text), { userEvent: 'input.paste', scrollIntoView: true });
  view.focus();
}

/** Converts `html` and inserts the result while `view` is still the active view. */
export async function pasteHtml(view: EditorView, html: string, plain: string): Promise<void> {
  const text = pastedText(await convertPastedHtml(html), plain);
  if (text !== '' && getActiveEditorView() === view) insertPasted(view, text);
}

/** The paste handler that turns clipboard HTML into Markdown; true when it took the paste. */
export const htmlPasteHandler = EditorView.domEventHandlers({
  paste(event, view) {
    const data = event.clipboardData;
    if (!data) return false;
    const html = data.getData('text/html');
    if (!takesHtmlPaste(view, html)) return false;
    event.preventDefault();
    pasteHtml(view, html, data.getData('text/plain')).catch((reason: unknown) => console.error('paste failed', reason));
    return true;
  },
});
