// The decorations of the live preview, chosen from the syntax tree and the
// selection: styled runs and lines, hidden markup and inline widgets. Hidden
// and replaced ranges never cross a line break.
import { syntaxTree } from '@codemirror/language';
import { RangeSet, type EditorState, type Range } from '@codemirror/state';
import { Decoration, type DecorationSet } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { taskStateFromChar } from '../document';
import { parseImageSizeAlt, youtubeVideoId } from './imageNotation';
import { documentPathOf } from './documentPath';
import { resolveImageSrcFor } from './imageSrc';
import { definedLinkLabels, isDrawnLink } from './linkForms';
import { BulletWidget, ImageWidget, TaskBoxWidget, VideoWidget } from './inlineWidgets';
import { endInside, linkTouched, touches } from './selectionTests';

/** The decorations to show and, in docs mode, the ranges the cursor steps over whole. */
export interface LivePreviewDecorations {
  deco: DecorationSet;
  atomic: DecorationSet;
}

const MARKS: Record<string, string> = {
  StrongEmphasis: 'cm-md-strong',
  Emphasis: 'cm-md-em',
  InlineCode: 'cm-md-code',
  Strikethrough: 'cm-md-strike',
  Highlight: 'cm-md-hl',
};
const RUN_MARKS = new Set(['EmphasisMark', 'CodeMark', 'StrikethroughMark', 'HighlightMark']);
const BLOCK_LINES: Record<string, string> = {
  FencedCode: 'cm-md-codeblock',
  CodeBlock: 'cm-md-codeblock',
  Blockquote: 'cm-md-quote',
  Table: 'cm-md-table',
};
// "![alt](target)", optionally with a title: the alt text on one line, with
// escaped characters; the target bare, or between "<" and ">" where it may
// hold parentheses.
const IMAGE = /^!\[((?:[^\]\\\n]|\\.)*)\]\(\s*(?:<((?:[^<>\\\n]|\\.)*)>|([^\s<]+?))(?:\s+[^)]*)?\s*\)$/;
const ESCAPED = /\\([!-/:-@[-`{-~])/g;
const TASK_AFTER_MARK = /^\s\[[ xX/?!-]\]/;
const HEADING_IN_TASK = /^(\s+)(#{1,6})(?:\s|$)/;
const hidden = Decoration.replace({});
const bullet = Decoration.replace({ widget: new BulletWidget() });
const linkMark = Decoration.mark({ class: 'cm-md-link' });

/** Builds the live-preview decorations of `state` over the visible `ranges`. */
export function buildLivePreviewDecorations(
  state: EditorState,
  ranges: readonly { from: number; to: number }[],
  docsMode: boolean,
): LivePreviewDecorations {
  const sel = state.selection;
  const doc = state.doc;
  const deco: Range<Decoration>[] = [];
  const atomic: Range<Decoration>[] = [];
  const seen = new Set<string>();
  let labels: Set<string> | null = null;
  const definedLabels = (): Set<string> => (labels ??= definedLinkLabels(state));
  const drawnLinks = new Map<number, boolean>();

  const once = (key: string): boolean => !seen.has(key) && (seen.add(key), true);
  const lineTouched = (pos: number): boolean => {
    const line = doc.lineAt(pos);
    return touches(sel, line.from, line.to);
  };
  const replace = (from: number, to: number, revealed: boolean, decoration = hidden): void => {
    if (from >= to || (!docsMode && revealed)) return;
    if (doc.lineAt(from).to < to) return;
    if (!once(`r${from}-${to}`)) return;
    deco.push(decoration.range(from, to));
    if (docsMode) atomic.push(decoration.range(from, to));
  };
  const lineClass = (pos: number, cls: string): void => {
    const line = doc.lineAt(pos);
    if (once(`l${line.from}${cls}`)) deco.push(Decoration.line({ class: cls }).range(line.from));
  };
  const blockLines = (node: SyntaxNode, cls: string, from: number, to: number): void => {
    const first = doc.lineAt(Math.max(node.from, from)).number;
    const last = doc.lineAt(Math.min(node.to, to)).number;
    for (let n = first; n <= last; n++) lineClass(doc.line(n).from, cls);
  };
  const markWithSpace = (from: number, to: number): number => (doc.sliceString(to, to + 1) === ' ' ? to + 1 : to);

  for (const range of ranges) {
    syntaxTree(state).iterate({
      from: range.from,
      to: range.to,
      enter: (ref) => {
        const node = ref.node;
        const name = node.name;
        const { from, to } = node;
        const parent = node.parent;
        if (/^ATXHeading[1-6]$/.test(name)) {
          lineClass(from, 'cm-md-h');
          lineClass(from, `cm-md-h${name.slice(-1)}`);
        } else if (name === 'HeaderMark') {
          replace(from, markWithSpace(from, to), lineTouched(from));
        } else if (MARKS[name]) {
          if (once(`m${from}-${to}${name}`)) deco.push(Decoration.mark({ class: MARKS[name] }).range(from, to));
        } else if (RUN_MARKS.has(name)) {
          replace(from, to, parent ? touches(sel, parent.from, parent.to) : false);
        } else if (name === 'Image') {
          addImage(from, to);
        } else if (name === 'Link') {
          if (isLink(node) && (docsMode || !isLinkTouched(node))) {
            if (once(`k${from}-${to}`)) deco.push(linkMark.range(from, to));
          }
        } else if (name === 'LinkMark' && parent?.name === 'Link') {
          if (isLink(parent)) replace(from, to, isLinkTouched(parent));
        } else if (name === 'URL' && parent?.name === 'Link') {
          if (isLink(parent) && /^\(\s*<?$/.test(destinationLead(parent, from))) replace(from, to, isLinkTouched(parent));
        } else if (name === 'LinkTitle' && parent?.name === 'Link') {
          const before = node.prevSibling;
          if (isLink(parent)) replace(before ? before.to : from, to, isLinkTouched(parent));
        } else if (name === 'Autolink' || (name === 'URL' && !['Link', 'Autolink', 'Image'].includes(parent?.name ?? '') && !isFootnoteDefinition(parent))) {
          if (once(`k${from}-${to}`)) deco.push(linkMark.range(from, to));
        } else if (name === 'ListMark') {
          addListMark(from, to);
        } else if (BLOCK_LINES[name]) {
          blockLines(node, BLOCK_LINES[name], range.from, range.to);
        } else if (name === 'QuoteMark') {
          replace(from, markWithSpace(from, to), lineTouched(from));
        } else if (name === 'HorizontalRule') {
          lineClass(from, 'cm-md-hr');
          replace(from, to, lineTouched(from));
        } else if (name === 'Task') {
          addHeadingTask(node);
        } else if (name === 'TaskMarker') {
          const state = taskStateFromChar(doc.sliceString(from + 1, from + 2)) ?? 'todo';
          replace(from, to, endInside(sel, from, to), Decoration.replace({ widget: new TaskBoxWidget(state) }));
        }
      },
    });
  }

  /** Bracketed text is drawn as a link only when it is one (see `isDrawnLink`). */
  function isLink(link: SyntaxNode): boolean {
    let drawn = drawnLinks.get(link.from);
    if (drawn === undefined) drawnLinks.set(link.from, (drawn = isDrawnLink(state, link, definedLabels)));
    return drawn;
  }

  /** "[^n]: word" reads as a reference definition to the grammar; it is a footnote's. */
  function isFootnoteDefinition(node: SyntaxNode | null): boolean {
    return node?.name === 'LinkReference' && doc.sliceString(node.from, node.from + 2) === '[^';
  }

  function isLinkTouched(link: SyntaxNode): boolean {
    const open = link.firstChild;
    // The closing "]" follows whatever markup the label holds.
    let close = open?.nextSibling ?? null;
    while (close && !(close.name === 'LinkMark' && doc.sliceString(close.from, close.to) === ']')) close = close.nextSibling;
    const textFrom = open?.name === 'LinkMark' ? open.to : link.from;
    const textTo = close ? close.from : link.to;
    return linkTouched(sel, link.from, link.to, textFrom, textTo);
  }

  function destinationLead(link: SyntaxNode, urlFrom: number): string {
    let mark = link.firstChild;
    while (mark && !(mark.name === 'LinkMark' && doc.sliceString(mark.from, mark.to) === '(')) mark = mark.nextSibling;
    return mark && mark.from < urlFrom ? doc.sliceString(mark.from, urlFrom) : '';
  }

  function addImage(from: number, to: number): void {
    const m = IMAGE.exec(doc.sliceString(from, to));
    if (!m) return;
    const size = parseImageSizeAlt(m[1]!.replace(ESCAPED, '$1'));
    const target = (m[2] ?? m[3]!).replace(ESCAPED, '$1');
    const videoId = youtubeVideoId(target);
    let widget;
    if (videoId) widget = new VideoWidget(videoId, size.width, size.height);
    else {
      const url = resolveImageSrcFor(target, documentPathOf(state));
      if (!url) return;
      widget = new ImageWidget(url, size.alt, size.width, size.height);
    }
    replace(from, to, endInside(sel, from, to), Decoration.replace({ widget }));
  }

  function addListMark(from: number, to: number): void {
    const mark = doc.sliceString(from, to);
    if (mark !== '-' && mark !== '*' && mark !== '+') return;
    const revealed = lineTouched(from);
    if (TASK_AFTER_MARK.test(doc.sliceString(to, to + 5))) replace(from, to + 1, revealed);
    else replace(from, to, revealed, bullet);
  }

  function addHeadingTask(task: SyntaxNode): void {
    const marker = task.firstChild;
    if (marker?.name !== 'TaskMarker') return;
    const line = doc.lineAt(marker.to);
    const m = HEADING_IN_TASK.exec(doc.sliceString(marker.to, line.to));
    if (!m) return;
    lineClass(marker.to, 'cm-md-h');
    lineClass(marker.to, `cm-md-h${m[2]!.length}`);
    const start = marker.to + m[1]!.length;
    let end = start + m[2]!.length;
    while (end < line.to && /\s/.test(doc.sliceString(end, end + 1))) end++;
    replace(start, end, lineTouched(marker.to));
  }

  return { deco: Decoration.set(deco, true), atomic: docsMode ? Decoration.set(atomic, true) : RangeSet.empty };
}
