import { syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';

/** True when the main cursor is in code: fenced or indented code, an inline code span or one of their marks. */
export function isCursorInCode(state: EditorState): boolean {
  for (let node: { name: string; parent: unknown } | null = syntaxTree(state).resolveInner(state.selection.main.head, -1); node; ) {
    if (node.name.includes('Code')) return true;
    node = node.parent as typeof node;
  }
  return false;
}
