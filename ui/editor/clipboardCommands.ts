// The editor's clipboard commands: cut, copy and paste for the menus, and
// copy as HTML. Each acts on the view given or the active one and does
// nothing while no editor is shown; a clipboard that refuses is met with
// silence.
import type { EditorView } from '@codemirror/view';
import { runEditingCommand } from '../host/editing';
import { resolveEditorView } from './activeView';
import { markdownToHtmlFragment } from './htmlFragment';
import { whileHostPastes } from './paste/hostPaste';

/** The text of the non-empty selection ranges, in order, a blank line between them. */
export function selectedMarkdown(view: EditorView): string {
  const { state } = view;
  return state.selection.ranges
    .filter((range) => !range.empty)
    .map((range) => state.sliceDoc(range.from, range.to))
    .join('\n\n');
}

/** True when the host ran the command in the page, which then hears it as from its Edit menu. */
async function hostRan(command: 'cut' | 'copy' | 'paste'): Promise<boolean> {
  try {
    await runEditingCommand(command);
    return true;
  } catch {
    return false;
  }
}

/**
 * Runs the page's cut or copy command, which the editor answers from its
 * own event handler; where the page gives no such event (the webview
 * declines a command it was not asked for by a key), the host runs it, and
 * failing that the selection goes to the clipboard as text, and a cut then
 * removes it.
 */
async function cutOrCopy(command: 'cut' | 'copy', view: EditorView): Promise<void> {
  let heard = false;
  const hear = (): void => {
    heard = true;
  };
  view.contentDOM.addEventListener(command, hear, { capture: true });
  try {
    document.execCommand(command);
  } catch {
    // as if the page had no such command
  } finally {
    view.contentDOM.removeEventListener(command, hear, { capture: true });
  }
  if (heard || (await hostRan(command))) return;
  const text = view.state.selection.ranges.map((r) => view.state.sliceDoc(r.from, r.to)).join('\n');
  if (!text) return;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    return;
  }
  if (command === 'cut') view.dispatch(view.state.replaceSelection(''), { userEvent: 'delete.cut' });
}

/** Cuts the editor's selection to the clipboard. */
export async function editorCut(view?: EditorView | null): Promise<void> {
  const target = resolveEditorView(view);
  if (!target) return;
  target.focus();
  await cutOrCopy('cut', target);
}

/** Copies the editor's selection to the clipboard. */
export async function editorCopy(view?: EditorView | null): Promise<void> {
  const target = resolveEditorView(view);
  if (!target) return;
  target.focus();
  await cutOrCopy('copy', target);
}

/**
 * Puts the clipboard's text in place of the selection; nothing when the
 * clipboard cannot be read. The host's paste comes first: the webview gives
 * the page's own reading only what the page itself copied.
 */
export async function editorPaste(view?: EditorView | null): Promise<void> {
  const target = resolveEditorView(view);
  if (!target) return;
  target.focus();
  if (await whileHostPastes(() => hostRan('paste'))) return;
  let text: string | null = null;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    text = null;
  }
  if (text) target.dispatch(target.state.replaceSelection(text), { userEvent: 'input.paste', scrollIntoView: true });
}

/** Writes `html` to the clipboard as "text/html" and "text/plain"; plain text alone when that fails. */
export async function writeHtmlToClipboard(html: string): Promise<boolean> {
  try {
    const item = new ClipboardItem({
      'text/html': new Blob([html], { type: 'text/html' }),
      'text/plain': new Blob([html], { type: 'text/plain' }),
    });
    await navigator.clipboard.write([item]);
    return true;
  } catch {
    try {
      await navigator.clipboard.writeText(html);
      return true;
    } catch {
      return false;
    }
  }
}

/** Puts the selection, as HTML, on the clipboard; with nothing selected only focuses the editor. */
export async function copyAsHtml(view?: EditorView | null): Promise<void> {
  const target = resolveEditorView(view);
  if (!target) return;
  const markdown = selectedMarkdown(target);
  if (markdown) await writeHtmlToClipboard(markdownToHtmlFragment(markdown));
  target.focus();
}

const CLIPBOARD_URL = /^(?:[a-z][a-z0-9+.-]*:\/\/|mailto:|www\.)\S+$/i;

/** The clipboard's trimmed text when it is one web address, else null; never fails. */
export async function readClipboardUrl(): Promise<string | null> {
  try {
    const text = (await navigator.clipboard.readText()).trim();
    return CLIPBOARD_URL.test(text) ? text : null;
  } catch {
    return null;
  }
}
