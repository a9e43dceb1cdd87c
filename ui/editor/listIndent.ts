// Tab and Shift-Tab on list items: the item moves in or out by one list
// indent together with its nested lines; a triple click on an item selects
// its text after the marker.
import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import { EditorView, keymap, type Command } from '@codemirror/view';
import { effectiveListIndent } from '../app/settings';
import { appStore } from '../app/store';

const ITEM = /^([ \t]*)(?:[-*+]|\d+[.)])([ \t]+)/;
const ITEM_PREFIX = /^[ \t]*(?:[-*+]|\d+[.)])[ \t]+(?:\[[ xX/?!-]\][ \t]+)?/;

const isBlank = (text: string): boolean => text.trim() === '';

/** The width of a line's indentation: a space counts 1, a tab counts `indent`. */
export function indentWidth(text: string, indent: number): number {
  let width = 0;
  for (const ch of text) {
    if (ch === ' ') width += 1;
    else if (ch === '\t') width += indent;
    else break;
  }
  return width;
}

/** The 1-based lines of the item on `lineNo` and its block: up to the first non-blank line not wider than the item. */
function itemBlock(state: EditorState, lineNo: number, indent: number): number[] {
  const doc = state.doc;
  const width = indentWidth(doc.line(lineNo).text, indent);
  const lines = [lineNo];
  let lastNonBlank = lineNo;
  for (let n = lineNo + 1; n <= doc.lines; n++) {
    const text = doc.line(n).text;
    if (isBlank(text)) continue;
    if (indentWidth(text, indent) <= width) break;
    lastNonBlank = n;
  }
  for (let n = lineNo + 1; n <= lastNonBlank; n++) lines.push(n);
  return lines;
}

/** The lines Tab and Shift-Tab act on: every list item the selection touches, with its block, in order. */
export function affectedListLines(state: EditorState, indent: number): number[] {
  const taken = new Set<number>();
  for (const range of state.selection.ranges) {
    const first = state.doc.lineAt(range.from).number;
    const last = state.doc.lineAt(range.to).number;
    for (let n = first; n <= last; n++) {
      if (ITEM.test(state.doc.line(n).text)) for (const line of itemBlock(state, n, indent)) taken.add(line);
    }
  }
  return [...taken].sort((a, b) => a - b);
}

function hasPreviousSibling(state: EditorState, lineNo: number, indent: number): boolean {
  const width = indentWidth(state.doc.line(lineNo).text, indent);
  for (let n = lineNo - 1; n >= 1; n--) {
    const text = state.doc.line(n).text;
    if (isBlank(text)) continue;
    const w = indentWidth(text, indent);
    if (w > width) continue;
    return w === width && ITEM.test(text);
  }
  return false;
}

/** The transaction that indents the touched list items by `indent` spaces, or null when the first one has no previous sibling. */
export function indentListSpec(state: EditorState, indent: number): TransactionSpec | null {
  const lines = affectedListLines(state, indent);
  const first = lines.find((n) => ITEM.test(state.doc.line(n).text));
  if (first === undefined || !hasPreviousSibling(state, first, indent)) return null;
  const pad = ' '.repeat(indent);
  const changes = lines
    .map((n) => state.doc.line(n))
    .filter((line) => !isBlank(line.text))
    .map((line) => ({ from: line.from, insert: pad }));
  return { changes, userEvent: 'input.indent', scrollIntoView: true };
}

/** The transaction that outdents the touched list items by up to `indent` spaces or one tab, or null when nothing moves. */
export function outdentListSpec(state: EditorState, indent: number): TransactionSpec | null {
  const lines = affectedListLines(state, indent);
  const first = lines.find((n) => ITEM.test(state.doc.line(n).text));
  if (first === undefined || indentWidth(state.doc.line(first).text, indent) === 0) return null;
  const lead = new RegExp(`^(?: {1,${indent}}|\\t)`);
  const changes = [];
  for (const n of lines) {
    const line = state.doc.line(n);
    const m = isBlank(line.text) ? null : lead.exec(line.text);
    if (m) changes.push({ from: line.from, to: line.from + m[0].length });
  }
  return changes.length > 0 ? { changes, userEvent: 'delete.dedent', scrollIntoView: true } : null;
}

/** The list indent in use: the setting, kept where a nested item stays an item. */
const listIndent = (): number => effectiveListIndent(appStore.getState().editorListIndent);

/** Tab: indents the list items under the selection; false (key not taken) when it cannot. */
export const indentListItems: Command = (view) => {
  const spec = indentListSpec(view.state, listIndent());
  if (spec) view.dispatch(spec);
  return spec !== null;
};

/** Shift-Tab: outdents the list items under the selection; false (key not taken) when nothing moves. */
export const outdentListItems: Command = (view) => {
  const spec = outdentListSpec(view.state, listIndent());
  if (spec) view.dispatch(spec);
  return spec !== null;
};

/** Tab and Shift-Tab for list items. */
export const listIndentKeymap = keymap.of([
  { key: 'Tab', run: indentListItems },
  { key: 'Shift-Tab', run: outdentListItems },
]);

/** The text of the item on the line at `pos` after its marker and task box, or null when it is no item or holds no text. */
export function listItemTextRange(state: EditorState, pos: number): { from: number; to: number } | null {
  const line = state.doc.lineAt(pos);
  const prefix = ITEM_PREFIX.exec(line.text);
  if (!prefix || prefix[0].length >= line.length) return null;
  return { from: line.from + prefix[0].length, to: line.to };
}

/** A triple click on a list item selects its text after the marker, whatever the pointer does next. */
export const listItemTripleClick = EditorView.mouseSelectionStyle.of((view, event) => {
  if (event.detail < 3) return null;
  const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
  const range = pos === null ? null : listItemTextRange(view.state, pos);
  if (!range) return null;
  const selection = EditorSelection.single(range.from, range.to);
  return { get: () => selection, update: () => false };
});
