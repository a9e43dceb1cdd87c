// Whether the cursor stands in code, where pasted text goes in unchanged.
import { syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';

/** True when the syntax node before the view's main cursor, or one of its ancestors, is code (fenced, indented, inline, or their marks). */
export function isCursorInCode(view: { state: EditorState }): boolean {
  const { state } = view;
  for (let node: { name: string; parent: unknown } | null = syntaxTree(state).resolveInner(state.selection.main.head, -1); node; node = node.parent as typeof node) {
    if (node.name.includes('Code')) return true;
  }
  return false;
}
