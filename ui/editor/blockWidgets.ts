// Block widgets of the live preview: GitHub tables, and fenced csv and
// mermaid blocks, drawn in place of their lines while no selection touches
// them. Rebuilt on edits, selection changes and when the background parse
// advances, so a table far down renders without a click.
import { syntaxTree } from '@codemirror/language';
import { StateField, type EditorState, type Range, type Transaction } from '@codemirror/state';
import { Decoration, EditorView, type DecorationSet } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { touches } from './selectionTests';
import { CsvTableWidget, DiagramWidget, TableWidget } from './blockWidgetViews';

/** The only nodes that can hold tables and fenced blocks; the walks never enter any other. */
const CONTAINERS = new Set(['Document', 'Blockquote', 'BulletList', 'OrderedList', 'ListItem']);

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

/** Block widgets for every table that no selection range touches. */
export function buildTableWidgets(state: EditorState): DecorationSet {
  const widgets: Range<Decoration>[] = [];
  syntaxTree(state).iterate({
    enter: (ref) => {
      if (ref.name !== 'Table') return CONTAINERS.has(ref.name);
      if (!touches(state.selection, ref.from, ref.to)) {
        const lines = wholeLines(state, ref.from, ref.to);
        const widget = new TableWidget(tableSource(state, ref.node));
        widgets.push(Decoration.replace({ widget, block: true }).range(lines.from, lines.to));
      }
      return false;
    },
  });
  return Decoration.set(widgets);
}

/** The first info word of a fenced block, lower-cased, or "". */
function infoWord(state: EditorState, block: SyntaxNode): string {
  const info = block.getChild('CodeInfo');
  return info ? state.doc.sliceString(info.from, info.to).trim().split(/\s+/)[0]!.toLowerCase() : '';
}

/** Block widgets for every csv and mermaid block that no selection range touches. */
export function buildCodeBlockWidgets(state: EditorState): DecorationSet {
  const widgets: Range<Decoration>[] = [];
  syntaxTree(state).iterate({
    enter: (ref) => {
      if (ref.name !== 'FencedCode') return CONTAINERS.has(ref.name);
      const kind = infoWord(state, ref.node);
      if (kind !== 'csv' && kind !== 'mermaid') return false;
      if (touches(state.selection, ref.from, ref.to)) return false;
      const source = fencedSource(state, ref.node);
      const widget = kind === 'csv' ? new CsvTableWidget(source) : new DiagramWidget(source);
      const lines = wholeLines(state, ref.from, ref.to);
      widgets.push(Decoration.replace({ widget, block: true }).range(lines.from, lines.to));
      return false;
    },
  });
  return Decoration.set(widgets);
}

function widgetField(build: (state: EditorState) => DecorationSet) {
  return StateField.define<DecorationSet>({
    create: build,
    update(set, tr: Transaction) {
      if (tr.docChanged || tr.selection || syntaxTree(tr.startState) !== syntaxTree(tr.state)) return build(tr.state);
      return set.map(tr.changes);
    },
    provide: (field) => EditorView.decorations.from(field),
  });
}

/** Rendered tables in place of their source lines. */
export const tableWidgetField = widgetField(buildTableWidgets);
/** Rendered csv tables and diagrams in place of their fenced blocks. */
export const codeBlockWidgetField = widgetField(buildCodeBlockWidgets);
/** Both block-widget fields, tables first. */
export const blockWidgetFields = [tableWidgetField, codeBlockWidgetField];
