// Block anchors in the editor: definitions ("^id" at a line's end) tinted,
// references ("[[#^id|label]]") shown as chips that jump on Ctrl/Cmd-click
// and show the anchored line's text on hover.
import { StateEffect, StateField, type EditorState, type Extension, type Line, type Range, type Text } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, WidgetType, type DecorationSet, type ViewUpdate } from '@codemirror/view';
import { anchorIdOf, findAnchorDef, findAnchorLinks, stripAnchorDef } from '../document';
import { translate } from '../i18n';
import { touches } from './selectionTests';
import { textTooltip } from './textTooltip';
import { forEachVisibleLine } from './visibleLines';

/** Flashes the line at a position, or clears the flash with null. */
export const anchorFlashEffect = StateEffect.define<number | null>();

const flashLine = Decoration.line({ class: 'cm-md-anchor-flash' });

const anchorFlashField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(set, tr) {
    set = set.map(tr.changes);
    for (const effect of tr.effects) {
      if (!effect.is(anchorFlashEffect)) continue;
      set = effect.value === null ? Decoration.none : Decoration.set([flashLine.range(tr.state.doc.lineAt(effect.value).from)]);
    }
    return set;
  },
  provide: (field) => EditorView.decorations.from(field),
});

/** The anchor ids that the given lines of `doc` define, one entry per defining line. */
function anchorIdsOfLines(doc: Text, lines: Iterable<number>): string[] {
  const ids: string[] = [];
  for (const n of lines) {
    const text = doc.line(n).text;
    const id = text.includes('^') ? anchorIdOf(text) : null;
    if (id) ids.push(id);
  }
  return ids;
}

/** Adds `by` to the count of each id in `ids`, dropping ids whose count reaches 0. */
function addToCounts(counts: Map<string, number>, ids: readonly string[], by: number): void {
  for (const id of ids) {
    const count = (counts.get(id) ?? 0) + by;
    if (count > 0) counts.set(id, count);
    else counts.delete(id);
  }
}

/** The line numbers of `doc` that the ranges [from, to] touch. */
function touchedLines(doc: Text, ranges: readonly [number, number][]): Set<number> {
  const lines = new Set<number>();
  for (const [from, to] of ranges) {
    for (let n = doc.lineAt(from).number, last = doc.lineAt(to).number; n <= last; n++) lines.add(n);
  }
  return lines;
}

function countAllAnchorIds(doc: Text): Map<string, number> {
  const counts = new Map<string, number>();
  for (const text of doc.iterLines()) {
    const id = text.includes('^') ? anchorIdOf(text) : null;
    if (id) addToCounts(counts, [id], 1);
  }
  return counts;
}

const countsByDoc = new WeakMap<Text, ReadonlyMap<string, number>>();

/**
 * How many lines define each anchor id. An edit recounts only the lines it
 * touches, and keeps the counts as they are when none of those lines defines
 * an anchor (the common keystroke).
 */
const anchorIdCounts = StateField.define<ReadonlyMap<string, number>>({
  create: (state) => countAllAnchorIds(state.doc),
  update(counts, tr) {
    if (!tr.docChanged) return counts;
    const before: [number, number][] = [];
    const after: [number, number][] = [];
    tr.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
      before.push([fromA, toA]);
      after.push([fromB, toB]);
    });
    const removed = anchorIdsOfLines(tr.startState.doc, touchedLines(tr.startState.doc, before));
    const added = anchorIdsOfLines(tr.state.doc, touchedLines(tr.state.doc, after));
    if (removed.length === 0 && added.length === 0) return counts;
    const next = new Map(counts);
    addToCounts(next, removed, -1);
    addToCounts(next, added, 1);
    return next;
  },
});

/** The ids some line of the document defines. */
export function definedAnchorIds(state: EditorState): Pick<ReadonlySet<string>, 'has'> {
  let counts = state.field(anchorIdCounts, false);
  if (!counts) {
    counts = countsByDoc.get(state.doc) ?? countAllAnchorIds(state.doc);
    countsByDoc.set(state.doc, counts);
  }
  return counts;
}

/** The first line whose anchor is `id`, or null. */
export function findAnchoredLine(state: EditorState, id: string): Line | null {
  for (let n = 1; n <= state.doc.lines; n++) {
    const line = state.doc.line(n);
    if (anchorIdOf(line.text) === id) return line;
  }
  return null;
}

/** The text of an anchored line without its anchor. */
export function anchoredLineText(line: Line): string {
  return stripAnchorDef(line.text).trim();
}

/** A reference drawn as an anchor chip with its label. */
export class AnchorRefWidget extends WidgetType {
  constructor(
    readonly id: string,
    readonly label: string,
    readonly known: boolean,
  ) {
    super();
  }
  override eq(other: AnchorRefWidget): boolean {
    return other.id === this.id && other.label === this.label && other.known === this.known;
  }
  toDOM(): HTMLElement {
    const chip = document.createElement('span');
    chip.className = this.known ? 'cm-md-anchor-ref' : 'cm-md-anchor-ref unknown';
    chip.setAttribute('data-anchor', this.id);
    chip.title = this.known ? translate('anchor.jumpHint') : translate('anchor.undefined', { id: this.id });
    const glyph = document.createElement('span');
    glyph.className = 'cm-md-anchor-glyph';
    glyph.textContent = '⚓';
    chip.append(glyph, this.label);
    return chip;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

const definitionMark = Decoration.mark({ class: 'cm-md-anchor-def' });

/** Anchor decorations over the visible `ranges` of `state`. */
export function buildAnchorDecorations(state: EditorState, ranges: readonly { from: number; to: number }[]): DecorationSet {
  const defined = definedAnchorIds(state);
  const decos: Range<Decoration>[] = [];
  forEachVisibleLine(state, ranges, (line) => {
    const def = findAnchorDef(line.text);
    if (def) decos.push(definitionMark.range(line.from + def.index, line.from + def.index + def.length));
    for (const link of findAnchorLinks(line.text)) {
      const from = line.from + link.index;
      const to = from + link.length;
      if (touches(state.selection, from, to)) continue;
      const widget = new AnchorRefWidget(link.id, link.label || link.id, defined.has(link.id));
      decos.push(Decoration.replace({ widget }).range(from, to));
    }
  });
  return Decoration.set(decos, true);
}

/** Moves the cursor to the line anchored as `id` and flashes it; false when no line is. */
export function jumpToAnchor(view: EditorView, id: string): boolean {
  const line = findAnchoredLine(view.state, id);
  if (!line) return false;
  view.dispatch({
    selection: { anchor: line.from },
    effects: [EditorView.scrollIntoView(line.from, { y: 'center' }), anchorFlashEffect.of(line.from)],
  });
  view.focus();
  setTimeout(() => {
    try {
      view.dispatch({ effects: anchorFlashEffect.of(null) });
    } catch {
      // the view is gone
    }
  }, 1200);
  return true;
}

const anchorPlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = buildAnchorDecorations(view.state, view.visibleRanges);
    }
    update(update: ViewUpdate): void {
      if (update.docChanged || update.viewportChanged || update.selectionSet) {
        this.decorations = buildAnchorDecorations(update.view.state, update.view.visibleRanges);
      }
    }
  },
  { decorations: (v) => v.decorations },
);

const anchorMouse = EditorView.domEventHandlers({
  mousedown(event, view) {
    if (!event.ctrlKey && !event.metaKey) return false;
    const chip = (event.target as HTMLElement | null)?.closest?.('.cm-md-anchor-ref[data-anchor]');
    if (!chip) return false;
    event.preventDefault();
    jumpToAnchor(view, chip.getAttribute('data-anchor')!);
    return true;
  },
});

/** The tooltip for the reference at `pos`: the anchored line's text, or the "undefined" text; null without a reference. */
export function anchorTooltipText(state: EditorState, pos: number): { from: number; to: number; text: string; empty: boolean } | null {
  const line = state.doc.lineAt(pos);
  const link = findAnchorLinks(line.text).find((l) => pos >= line.from + l.index && pos <= line.from + l.index + l.length);
  if (!link) return null;
  const from = line.from + link.index;
  const target = findAnchoredLine(state, link.id);
  if (!target) return { from, to: from + link.length, text: translate('anchor.undefined', { id: link.id }), empty: true };
  return { from, to: from + link.length, text: anchoredLineText(target) || translate('anchor.emptyLine'), empty: false };
}

const anchorTooltip = textTooltip(anchorTooltipText, 'cm-anchor-tooltip');

/** Anchor marks, chips, Ctrl/Cmd-click jumps and hover texts. */
export const anchorExtension: Extension = [anchorFlashField, anchorPlugin, anchorMouse, anchorTooltip, anchorIdCounts];
