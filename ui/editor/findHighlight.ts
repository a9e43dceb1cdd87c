// The find panel's marks in the text: every match of the view's search query
// in the visible part, the one equal to the main selection marked as current.
import { getSearchQuery, search } from '@codemirror/search';
import { RangeSetBuilder, type EditorState, type Extension } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, type DecorationSet, type ViewUpdate } from '@codemirror/view';

const matchMark = Decoration.mark({ class: 'cm-ql-match' });
const currentMark = Decoration.mark({ class: 'cm-ql-match cm-ql-match-current' });

/** How far beyond a visible range a match may start and still reach into it. */
const MARGIN = 250;

/** The marks of the query's non-empty matches in the given ranges of `state`. */
export function findMarks(state: EditorState, ranges: readonly { from: number; to: number }[]): DecorationSet {
  const query = getSearchQuery(state);
  if (!query.valid) return Decoration.none;
  const builder = new RangeSetBuilder<Decoration>();
  const { from: selFrom, to: selTo } = state.selection.main;
  let last = 0;
  for (let i = 0; i < ranges.length; i++) {
    const from = ranges[i]!.from;
    let to = ranges[i]!.to;
    while (i < ranges.length - 1 && to > ranges[i + 1]!.from - 2 * MARGIN) to = ranges[++i]!.to;
    const cursor = query.getCursor(state, Math.max(0, from - MARGIN), Math.min(state.doc.length, to + MARGIN));
    for (let next = cursor.next(); !next.done; next = cursor.next()) {
      const match = next.value;
      if (match.from === match.to || match.from < last || match.to < from || match.from > to) continue;
      builder.add(match.from, match.to, match.from === selFrom && match.to === selTo ? currentMark : matchMark);
      last = match.to;
    }
  }
  return builder.finish();
}

const marksPlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = findMarks(view.state, view.visibleRanges);
    }
    update(update: ViewUpdate): void {
      const queryChanged = getSearchQuery(update.startState) !== getSearchQuery(update.state);
      if (queryChanged || update.docChanged || update.viewportChanged || update.selectionSet) {
        this.decorations = findMarks(update.state, update.view.visibleRanges);
      }
    }
  },
  { decorations: (plugin) => plugin.decorations },
);

/** The view's search state (without the component's panel or keys) and the marks of its matches. */
export const findHighlightExtension: Extension = [search({ scrollToMatch: (range) => EditorView.scrollIntoView(range, { y: 'center' }) }), marksPlugin];
