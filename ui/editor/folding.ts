// Folding of headings and of list items with nested items: a triangle before
// each foldable line, a " ⋯ " placeholder for a closed fold, and a report of
// the folded node keys after every fold or unfold, whoever made it.
import { codeFolding, foldEffect, foldService, foldedRanges, unfoldEffect } from '@codemirror/language';
import { Prec, RangeSetBuilder, type EditorState, type Extension, type TransactionSpec } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, WidgetType, type DecorationSet, type ViewUpdate } from '@codemirror/view';
import { collectEditorFoldedKeys, foldClosedAt } from './foldKeys';
import { foldRangeForLine, lineFolds } from './foldRanges';
import { forEachVisibleLine } from './visibleLines';

class FoldTriangle extends WidgetType {
  constructor(readonly folded: boolean) {
    super();
  }
  override eq(other: FoldTriangle): boolean {
    return other.folded === this.folded;
  }
  toDOM(): HTMLElement {
    const span = document.createElement('span');
    span.className = this.folded ? 'cm-md-fold-tri folded' : 'cm-md-fold-tri';
    span.textContent = this.folded ? '▸' : '▾';
    span.title = this.folded ? 'Expand' : 'Collapse';
    return span;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

const triangles = { open: new FoldTriangle(false), folded: new FoldTriangle(true) };

function triangleDecorations(view: EditorView): DecorationSet {
  const builder = new RangeSetBuilder<Decoration>();
  const state = view.state;
  forEachVisibleLine(state, view.visibleRanges, (line) => {
    // A fold starts at its line's end; where it ends does not matter here.
    if (!lineFolds(state, line.number)) return;
    const widget = foldClosedAt(state, line.to) ? triangles.folded : triangles.open;
    builder.add(line.from, line.from, Decoration.widget({ widget, side: -1 }));
  });
  return builder.finish();
}

const hasFoldEffect = (update: ViewUpdate): boolean =>
  update.transactions.some((tr) => tr.effects.some((e) => e.is(foldEffect) || e.is(unfoldEffect)));

const trianglePlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = triangleDecorations(view);
    }
    update(update: ViewUpdate): void {
      if (update.docChanged || update.viewportChanged || hasFoldEffect(update)) this.decorations = triangleDecorations(update.view);
    }
  },
  { decorations: (plugin) => plugin.decorations },
);

/** The transaction a press on the triangle of line `lineNo` asks for: open its closed fold, else close it; null when the line does not fold. */
export function toggleFoldSpec(state: EditorState, lineNo: number): TransactionSpec | null {
  const range = foldRangeForLine(state, lineNo);
  if (!range) return null;
  let closed: { from: number; to: number } | null = null;
  foldedRanges(state).between(range.from, range.from, (from, to) => {
    if (from === range.from) closed = { from, to };
  });
  return { effects: closed ? unfoldEffect.of(closed) : foldEffect.of(range) };
}

const triangleMouseDown = EditorView.domEventHandlers({
  mousedown(event, view) {
    const target = (event.target as HTMLElement | null)?.closest?.('.cm-md-fold-tri');
    if (!target) return false;
    // The line is found by height: the triangle stands at the top of its line's block.
    const rect = target.getBoundingClientRect();
    const block = view.lineBlockAtHeight((rect.top + rect.bottom) / 2 - view.documentTop);
    const lineNo = view.state.doc.lineAt(block.from).number;
    const spec = toggleFoldSpec(view.state, lineNo);
    if (!spec) return false;
    event.preventDefault();
    view.dispatch(spec);
    return true;
  },
});

function placeholderDOM(_view: EditorView, onclick: (event: Event) => void): HTMLElement {
  const span = document.createElement('span');
  span.className = 'cm-md-fold-placeholder';
  span.textContent = ' ⋯ ';
  span.title = 'Click to unfold';
  span.onclick = onclick;
  return span;
}

/**
 * The folding of headings and list items. `onFoldChange` hears the set of
 * folded node keys after every transaction that folds or unfolds.
 */
export function foldingExtension(onFoldChange: (keys: Set<string>) => void): Extension {
  return [
    codeFolding({ placeholderDOM }),
    Prec.high(
      foldService.of((state, lineStart) => foldRangeForLine(state, state.doc.lineAt(lineStart).number)),
    ),
    trianglePlugin,
    triangleMouseDown,
    EditorView.updateListener.of((update) => {
      if (hasFoldEffect(update)) onFoldChange(collectEditorFoldedKeys(update.state));
    }),
  ];
}
