// Block widgets of the live preview: GitHub tables, and fenced csv, mermaid
// and mindmap blocks, drawn in place of their lines while no selection touches
// them. Kept up to date on edits, selection changes and when the background
// parse advances, so a table far down renders without a click.
import { syntaxTree } from '@codemirror/language';
import { StateField, type EditorState, type Range, type Transaction } from '@codemirror/state';
import { Decoration, EditorView, type DecorationSet } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { blockSpan, changedBlockSpans, mergeSpans, type Span } from './blockSpans';
import { CONTAINER_NODES } from './markdownSyntax';
import { touches } from './selectionTests';
import { CsvTableWidget, DiagramWidget, MindMapBlockWidget, TableWidget } from './blockWidgetViews';


/** The lines from the start of `from`'s line to the end of `to`'s line. */
function wholeLines(state: EditorState, from: number, to: number): { from: number; to: number } {
  return { from: state.doc.lineAt(from).from, to: state.doc.lineAt(to).to };
}

/** The table's rows as text, without the quote or list prefixes of its lines. */
export function tableSource(state: EditorState, table: SyntaxNode): string {
  const rows: string[] = [];
  for (let child = table.firstChild; child; child = child.nextSibling) {
    if (child.name === 'TableHeader' || child.name === 'TableDelimiter' || child.name === 'TableRow') rows.push(state.doc.sliceString(child.from, child.to));
  }
  return rows.join('\n');
}

/** The text inside a fenced block's fences, every content line included, without container prefixes. */
export function fencedSource(state: EditorState, block: SyntaxNode): string {
  const parts: string[] = [];
  for (let child = block.firstChild; child; child = child.nextSibling) {
    if (child.name === 'CodeText') parts.push(state.doc.sliceString(child.from, child.to));
  }
  return parts.join('');
}

/** The info word of a fenced block at `index` (the first by default), lower-cased, or "". */
function infoWord(state: EditorState, block: SyntaxNode, index = 0): string {
  const info = block.getChild('CodeInfo');
  return info ? (state.doc.sliceString(info.from, info.to).trim().split(/\s+/)[index] ?? '').toLowerCase() : '';
}

/** Which block widgets a field draws: tables, or csv, mermaid and mindmap blocks. */
type WidgetKind = 'Table' | 'FencedCode';

/**
 * The widget for a table or fenced block, or null when it keeps its source.
 * The selection is tested against the whole lines the widget covers, so a
 * cursor on a list or quote marker before the block opens it.
 */
function widgetFor(
  state: EditorState,
  node: SyntaxNode,
  lines: { from: number; to: number },
): TableWidget | CsvTableWidget | DiagramWidget | MindMapBlockWidget | null {
  if (touches(state.selection, lines.from, lines.to)) return null;
  if (node.name === 'Table') return new TableWidget(tableSource(state, node));
  const kind = infoWord(state, node);
  if (kind === 'csv') return new CsvTableWidget(fencedSource(state, node));
  if (kind === 'mermaid') return new DiagramWidget(fencedSource(state, node));
  if (kind === 'mindmap') return MindMapBlockWidget.fromStore(fencedSource(state, node), infoWord(state, node, 1));
  return null;
}

/**
 * The block widgets of one kind for the nodes that lie wholly in [from, to]
 * and whose lines no selection range touches, in document order.
 */
function widgetsIn(state: EditorState, kind: WidgetKind, from: number, to: number): Range<Decoration>[] {
  const widgets: Range<Decoration>[] = [];
  syntaxTree(state).iterate({
    from,
    to,
    enter: (ref) => {
      if (ref.name !== kind) return CONTAINER_NODES.has(ref.name);
      if (ref.from < from || ref.to > to) return false;
      const lines = wholeLines(state, ref.from, ref.to);
      const widget = widgetFor(state, ref.node, lines);
      if (widget) {
        widgets.push(Decoration.replace({ widget, block: true }).range(lines.from, lines.to));
      }
      return false;
    },
  });
  return widgets;
}

/** Block widgets for every table whose lines no selection range touches. */
export function buildTableWidgets(state: EditorState): DecorationSet {
  return Decoration.set(widgetsIn(state, 'Table', 0, state.doc.length));
}

/** Block widgets for every csv, mermaid and mindmap block whose lines no selection range touches. */
export function buildCodeBlockWidgets(state: EditorState): DecorationSet {
  return Decoration.set(widgetsIn(state, 'FencedCode', 0, state.doc.length));
}

/** `span` grown until no widget of `set` and no top-level block crosses its ends. */
function settle(state: EditorState, set: DecorationSet, span: Span): Span {
  const tree = syntaxTree(state);
  for (;;) {
    let { from, to } = span;
    set.between(from, to, (f, t) => {
      from = Math.min(from, f);
      to = Math.max(to, t);
    });
    const grown = blockSpan(state, tree, from, to);
    if (grown.from === span.from && grown.to === span.to) return span;
    span = grown;
  }
}

/**
 * A field of one kind of block widget. After a transaction the old widgets
 * are mapped through its changes and rebuilt only where it may have changed
 * them, so a keystroke or a cursor move costs the same in a long document as
 * in a short one.
 */
function widgetField(kind: WidgetKind, build: (state: EditorState) => DecorationSet) {
  return StateField.define<DecorationSet>({
    create: build,
    update(set, tr: Transaction) {
      if (!tr.docChanged && !tr.selection && syntaxTree(tr.startState) === syntaxTree(tr.state)) return set;
      const changed = changedBlockSpans(tr);
      if (changed === null) return build(tr.state);
      set = set.map(tr.changes);
      let spans = mergeSpans(changed);
      for (;;) {
        const settled = mergeSpans(spans.map((s) => settle(tr.state, set, s)));
        const stable = settled.length === spans.length && settled.every((s, i) => s.from === spans[i]!.from && s.to === spans[i]!.to);
        spans = settled;
        if (stable) break;
      }
      for (const { from, to } of spans) {
        set = set.update({ filter: (f, t) => t < from || f > to, filterFrom: from, filterTo: to, add: widgetsIn(tr.state, kind, from, to) });
      }
      return set;
    },
    provide: (field) => EditorView.decorations.from(field),
  });
}

/** Rendered tables in place of their source lines. */
export const tableWidgetField = widgetField('Table', buildTableWidgets);
/** Rendered csv tables, diagrams and mind maps in place of their fenced blocks. */
export const codeBlockWidgetField = widgetField('FencedCode', buildCodeBlockWidgets);
