import type { EditorState, Line } from '@codemirror/state';

/** Calls `visit` once for every line that the visible `ranges` touch, in order. */
export function forEachVisibleLine(
  state: EditorState,
  ranges: readonly { from: number; to: number }[],
  visit: (line: Line) => void,
): void {
  const done = new Set<number>();
  for (const range of ranges) {
    for (let pos = range.from; pos <= range.to; ) {
      const line = state.doc.lineAt(pos);
      pos = line.to + 1;
      if (done.has(line.number)) continue;
      done.add(line.number);
      visit(line);
    }
  }
}
