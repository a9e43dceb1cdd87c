// Footnotes, found by text pattern line by line: references show as a small
// superscript of their id (the source comes back under the selection), and
// hovering one shows its definition. Patterns inside code are left alone.
import { syntaxTree } from '@codemirror/language';
import type { EditorState, Extension, Range, Text } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, WidgetType, type DecorationSet, type ViewUpdate } from '@codemirror/view';
import { translate } from '../i18n';
import { touches } from './selectionTests';
import { textTooltip } from './textTooltip';
import { forEachVisibleLine } from './visibleLines';

const REFERENCE = /\[\^([^\]\s]+)\]/g;
const DEFINITION = /^\[\^([^\]\s]+)\]:[ \t]?(.*)$/;
const CODE_NODES = new Set(['InlineCode', 'FencedCode', 'CodeBlock', 'CodeText']);

/** A footnote reference in a line: offsets within the line and its id. */
export interface FootnoteRef {
  from: number;
  to: number;
  id: string;
}

/** The references of one line, without a definition's own label. */
export function footnoteRefsInLine(text: string): FootnoteRef[] {
  const refs: FootnoteRef[] = [];
  for (const m of text.matchAll(REFERENCE)) {
    const to = m.index + m[0].length;
    if (m.index === 0 && text[to] === ':') continue;
    refs.push({ from: m.index, to, id: m[1]! });
  }
  return refs;
}

/** Id → trimmed definition text over the whole document; the last definition of an id wins. */
export function footnoteDefinitions(doc: Text): Map<string, string> {
  const defs = new Map<string, string>();
  for (let n = 1; n <= doc.lines; n++) {
    const m = DEFINITION.exec(doc.line(n).text);
    if (m) defs.set(m[1]!, m[2]!.trim());
  }
  return defs;
}

function insideCode(state: EditorState, pos: number): boolean {
  for (let node: ReturnType<typeof syntaxTree>['topNode'] | null = syntaxTree(state).resolveInner(pos, 1); node; node = node.parent) {
    if (CODE_NODES.has(node.name)) return true;
  }
  return false;
}

/** A reference shown as its id in superscript. */
export class FootnoteRefWidget extends WidgetType {
  constructor(readonly id: string) {
    super();
  }
  override eq(other: FootnoteRefWidget): boolean {
    return other.id === this.id;
  }
  toDOM(): HTMLElement {
    const sup = document.createElement('sup');
    sup.className = 'cm-md-footnote-ref';
    sup.textContent = this.id;
    return sup;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

const definitionLine = Decoration.line({ class: 'cm-md-footnote-def' });

/** Footnote decorations over the visible `ranges` of `state`. */
export function buildFootnoteDecorations(state: EditorState, ranges: readonly { from: number; to: number }[]): DecorationSet {
  const decos: Range<Decoration>[] = [];
  forEachVisibleLine(state, ranges, (line) => {
    if (DEFINITION.test(line.text) && !insideCode(state, line.from)) decos.push(definitionLine.range(line.from));
    for (const ref of footnoteRefsInLine(line.text)) {
      const from = line.from + ref.from;
      const to = line.from + ref.to;
      if (touches(state.selection, from, to) || insideCode(state, from)) continue;
      decos.push(Decoration.replace({ widget: new FootnoteRefWidget(ref.id) }).range(from, to));
    }
  });
  return Decoration.set(decos, true);
}

const footnotePlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = buildFootnoteDecorations(view.state, view.visibleRanges);
    }
    update(update: ViewUpdate): void {
      if (update.docChanged || update.viewportChanged || update.selectionSet || syntaxTree(update.startState) !== syntaxTree(update.state)) {
        this.decorations = buildFootnoteDecorations(update.view.state, update.view.visibleRanges);
      }
    }
  },
  { decorations: (v) => v.decorations },
);

/** The tooltip text for the reference under `pos`: its definition or the "undefined" text; null without a reference (or in code). */
export function footnoteTooltipText(state: EditorState, pos: number): { from: number; to: number; text: string; empty: boolean } | null {
  const line = state.doc.lineAt(pos);
  const ref = footnoteRefsInLine(line.text).find((r) => pos >= line.from + r.from && pos <= line.from + r.to);
  if (!ref || insideCode(state, line.from + ref.from)) return null;
  const definition = footnoteDefinitions(state.doc).get(ref.id);
  const empty = !definition;
  return { from: line.from + ref.from, to: line.from + ref.to, text: empty ? translate('footnote.undefined', { id: ref.id }) : definition, empty };
}

const footnoteTooltip = textTooltip(footnoteTooltipText, 'cm-footnote-tooltip');

/** Footnote references as superscripts with their definitions on hover. */
export const footnoteExtension: Extension = [footnotePlugin, footnoteTooltip];
