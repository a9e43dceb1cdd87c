// Ticking a task box: a press on the box swaps its marker between "[x]" and "[ ]".
import { syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';

/** The change that toggles the task marker at `pos`, and whether it ticks the box; null when no marker is there. */
export function taskToggleChange(
  state: EditorState,
  pos: number,
): { from: number; to: number; insert: string; ticked: boolean } | null {
  let node = syntaxTree(state).resolveInner(pos, 1);
  if (node.name !== 'TaskMarker' && node.parent?.name === 'TaskMarker') node = node.parent;
  if (node.name !== 'TaskMarker') return null;
  const done = /[xX]/.test(state.doc.sliceString(node.from, node.to));
  return { from: node.from, to: node.to, insert: done ? '[ ]' : '[x]', ticked: !done };
}
