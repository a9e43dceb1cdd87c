// Arrow keys and rendered blocks: the editor's line motion steps from the
// line above a rendered block straight to the line below it. A cursor that
// crosses a block this way stops on the block's edge instead, which opens it.
import { EditorSelection, EditorState, type SelectionRange, type Transaction } from '@codemirror/state';
import type { DecorationSet } from '@codemirror/view';
import { codeBlockWidgetField, tableWidgetField } from './blockWidgets';

/** The rendered block that a head moving from `from` to `to` skipped from the line next to it to the line on its far side, or null. */
function skippedBlock(state: EditorState, sets: DecorationSet[], from: number, to: number): { from: number; to: number } | null {
  const doc = state.doc;
  const low = Math.min(from, to);
  const high = Math.max(from, to);
  let found: { from: number; to: number } | null = null;
  for (const set of sets) {
    set.between(low, high, (f, t) => {
      if (f <= low || t >= high) return;
      const before = doc.lineAt(low).number === doc.lineAt(f).number - 1;
      const after = doc.lineAt(high).number === doc.lineAt(t).number + 1;
      if (before && after) found = { from: f, to: t };
    });
  }
  return found;
}

/** The selection of a cursor motion, with every head that jumped over a rendered block stopped at its edge; null when none did. */
export function stopAtBlocks(tr: Transaction): EditorSelection | null {
  if (tr.docChanged || !tr.selection || !tr.isUserEvent('select') || tr.isUserEvent('select.pointer')) return null;
  const start = tr.startState;
  const sets = [start.field(tableWidgetField, false), start.field(codeBlockWidgetField, false)].filter((s): s is DecorationSet => s !== undefined);
  const before = start.selection.ranges;
  const after = tr.selection.ranges;
  if (sets.length === 0 || before.length !== after.length) return null;
  let stopped = false;
  const ranges = after.map((range, i): SelectionRange => {
    const block = skippedBlock(start, sets, before[i]!.head, range.head);
    if (!block) return range;
    stopped = true;
    const head = range.head > before[i]!.head ? block.from : block.to;
    return range.empty ? EditorSelection.cursor(head) : EditorSelection.range(range.anchor, head);
  });
  return stopped ? EditorSelection.create(ranges, tr.selection.mainIndex) : null;
}

/** Keeps arrow-key motion from stepping over a rendered block: the cursor enters it. */
export const blockWidgetStops = EditorState.transactionFilter.of((tr) => {
  const selection = stopAtBlocks(tr);
  return selection ? [tr, { selection, scrollIntoView: tr.scrollIntoView, sequential: true }] : tr;
});
