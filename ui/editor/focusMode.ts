// Focus mode: every line outside the paragraph that holds the cursor is dimmed.
import { RangeSetBuilder, StateEffect, type EditorState, type Extension } from '@codemirror/state';
import { Decoration, ViewPlugin, type DecorationSet, type EditorView, type ViewUpdate } from '@codemirror/view';
import { carriesMode, modeField } from './modeField';
import { forEachVisibleLine } from './visibleLines';

/** Switches focus mode on or off in the editor. */
export const focusModeEffect = StateEffect.define<boolean>();

const focusField = modeField(focusModeEffect);
const isBlank = (text: string): boolean => text.trim() === '';

/** The 1-based first and last line of the main cursor's paragraph; a blank cursor line is a block of its own. */
export function focusBlock(state: EditorState): { first: number; last: number } {
  const doc = state.doc;
  const at = doc.lineAt(state.selection.main.head).number;
  let first = at;
  let last = at;
  if (!isBlank(doc.line(at).text)) {
    while (first > 1 && !isBlank(doc.line(first - 1).text)) first--;
    while (last < doc.lines && !isBlank(doc.line(last + 1).text)) last++;
  }
  return { first, last };
}

const dim = Decoration.line({ class: 'cm-focus-dim' });

function dimmedLines(view: EditorView): DecorationSet {
  if (!view.state.field(focusField)) return Decoration.none;
  const { first, last } = focusBlock(view.state);
  const builder = new RangeSetBuilder<Decoration>();
  forEachVisibleLine(view.state, view.visibleRanges, (line) => {
    if (line.number < first || line.number > last) builder.add(line.from, line.from, dim);
  });
  return builder.finish();
}

const focusPlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = dimmedLines(view);
    }
    update(update: ViewUpdate): void {
      if (update.docChanged || update.viewportChanged || update.selectionSet || carriesMode(update, focusModeEffect)) {
        this.decorations = dimmedLines(update.view);
      }
    }
  },
  { decorations: (plugin) => plugin.decorations },
);

/** Focus mode: its flag (off until `focusModeEffect` sets it) and the dimming of the lines outside the cursor's paragraph. */
export const focusModeExtension: Extension = [focusField, focusPlugin];
