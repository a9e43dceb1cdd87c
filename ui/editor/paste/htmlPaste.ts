// Rich text pasted as Markdown. Inside code, and where the Markdown would
// say no more than the plain text, the editor's own plain paste runs.
import { EditorView } from '@codemirror/view';
import { isCursorInCode } from './codeContext';
import { htmlToMarkdown } from './htmlToMarkdown';

/** The Markdown to insert for clipboard `html` beside its `plain` text, or null to paste the plain text. */
export function markdownForPaste(view: EditorView, html: string, plain: string): string | null {
  if (!html.trim() || isCursorInCode(view.state)) return null;
  const markdown = htmlToMarkdown(html);
  return markdown === '' || markdown === plain.trim() ? null : markdown;
}

/** Replaces the selection with pasted `text` and gives the editor the focus. */
export function insertPasted(view: EditorView, text: string): void {
  view.dispatch(view.state.replaceSelection(text), { userEvent: 'input.paste', scrollIntoView: true });
  view.focus();
}

/** The paste handler that turns clipboard HTML into Markdown; true when it inserted some. */
export const htmlPasteHandler = EditorView.domEventHandlers({
  paste(event, view) {
    const data = event.clipboardData;
    if (!data) return false;
    const markdown = markdownForPaste(view, data.getData('text/html'), data.getData('text/plain'));
    if (markdown === null) return false;
    event.preventDefault();
    insertPasted(view, markdown);
    return true;
  },
});
