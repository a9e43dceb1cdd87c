// The editor commands that menus, toolbars and keys call. Each takes an
// optional view, else acts on the active one, and does nothing while no
// editor is shown; each change is one step of the editor's own undo.
import { redo, selectAll, undo } from '@codemirror/commands';
import type { EditorState, TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { translate } from '../i18n/runtime';
import { resolveEditorView } from './activeView';
import {
  codeBlockSpec,
  dividerSpec,
  headingLevelSpec,
  linePrefixSpec,
  tableSpec,
  toggleWrapSpec,
  wrapSelectionSpec,
  type LinePrefixKind,
} from './formatting';

/** Runs `spec` of the view's state on the resolved view and focuses it; nothing without a view. */
function applyFormat(view: EditorView | undefined, spec: (state: EditorState) => TransactionSpec): void {
  const target = resolveEditorView(view);
  if (!target) return;
  target.dispatch(spec(target.state));
  target.focus();
}

/** Every touched line becomes a heading of `level` (1..6), or body text for 0. */
export const setHeadingLevel = (level: number, view?: EditorView): void => applyFormat(view, (s) => headingLevelSpec(s, level));

/** Every touched line gets the line marker of `kind`. */
export const setLinePrefix = (kind: LinePrefixKind, view?: EditorView): void => applyFormat(view, (s) => linePrefixSpec(s, kind));

/** Wraps the main selection in a fenced code block. */
export const insertCodeBlock = (view?: EditorView): void => applyFormat(view, codeBlockSpec);

/** Puts a two-column table in place of the main selection. */
export const insertTable = (view?: EditorView): void =>
  applyFormat(view, (s) => tableSpec(s, translate('editor.tableHead'), translate('editor.tableCell')));

/** Puts a "---" divider in place of the main selection. */
export const insertDivider = (view?: EditorView): void => applyFormat(view, dividerSpec);

/** Wraps or unwraps every selection range with `marker`. */
export const toggleWrap = (marker: string, view?: EditorView): void => applyFormat(view, (s) => toggleWrapSpec(s, marker));

/** Wraps every non-empty range with `marker`; false, and no change, when every range is empty. Leaves the focus alone. */
export function wrapSelection(marker: string, view?: EditorView): boolean {
  const target = resolveEditorView(view);
  const spec = target && wrapSelectionSpec(target.state, marker);
  if (!target || !spec) return false;
  target.dispatch(spec);
  return true;
}

/** Runs a command of the editor component on the resolved view, then focuses it. */
function runOnView(command: (view: EditorView) => boolean, view?: EditorView): void {
  const target = resolveEditorView(view);
  if (!target) return;
  command(target);
  target.focus();
}

/** The editor's own undo. */
export const editorUndo = (view?: EditorView): void => runOnView(undo, view);
/** The editor's own redo. */
export const editorRedo = (view?: EditorView): void => runOnView(redo, view);
/** Selects the whole text. */
export const editorSelectAll = (view?: EditorView): void => runOnView(selectAll, view);
