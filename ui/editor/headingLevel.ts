// The heading level under the cursor, which the docs toolbar's style menu
// starts from.
import type { EditorState } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { resolveEditorView } from './activeView';

const HEADING = /^(#{1,6})[ \t]/;

/** The level (1–6) of the heading line holding the main cursor, else 0. */
export function headingLevelAt(state: EditorState): number {
  const line = state.doc.lineAt(state.selection.main.head);
  return HEADING.exec(line.text)?.[1]!.length ?? 0;
}

/** The heading level at the cursor of the given or the active view; 0 without a view. */
export function currentHeadingLevel(view?: EditorView | null): number {
  const target = resolveEditorView(view);
  return target ? headingLevelAt(target.state) : 0;
}
