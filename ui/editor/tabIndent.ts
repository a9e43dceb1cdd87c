// Tab where no list rule applies: the indent unit at each cursor, or one
// more indent unit on every line of a selection; Shift-Tab takes one away.
// The editor keeps the key, and Escape then Tab moves the focus on (the
// editor component's tab-focus mode), so keyboard users can still leave.
import { indentLess, indentMore } from '@codemirror/commands';
import { indentUnit } from '@codemirror/language';
import { EditorSelection, type EditorState, type TransactionSpec } from '@codemirror/state';
import { keymap, type Command } from '@codemirror/view';

/** The transaction that puts the indent unit at every cursor, or null when some range selects text (the lines are indented then). */
export function indentAtCursorsSpec(state: EditorState): TransactionSpec | null {
  if (state.selection.ranges.some((range) => !range.empty)) return null;
  const unit = state.facet(indentUnit);
  return {
    ...state.changeByRange((range) => ({
      changes: { from: range.from, insert: unit },
      range: EditorSelection.cursor(range.from + unit.length),
    })),
    scrollIntoView: true,
    userEvent: 'input',
  };
}

/** Tab: the indent unit at the cursors, or the selected lines indented by one unit. */
export const indentWithTabKey: Command = (view) => {
  const spec = indentAtCursorsSpec(view.state);
  if (!spec) return indentMore(view);
  view.dispatch(spec);
  return true;
};

/** Tab and Shift-Tab after the list rules: the editor indents and keeps the focus. */
export const tabIndentKeymap = keymap.of([{ key: 'Tab', run: indentWithTabKey, shift: indentLess }]);
