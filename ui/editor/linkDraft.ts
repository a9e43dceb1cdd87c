// The draft that the link and image dialog edits: read from the link or
// image at a position, written back as Markdown, applied to or removed from
// the text. The draft's range follows the view's changes while the dialog
// is open, so an edit elsewhere never makes Apply overwrite the wrong text.
import { syntaxTree } from '@codemirror/language';
import { StateEffect, StateField, type EditorState } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { appStore } from '../app/store';
import { translate } from '../i18n';
import { parseImageSizeAlt } from './imageNotation';
import { linkDestination, linkLabel } from './linkMarkup';

/** What the dialog edits; the texts are the dialog's raw field texts. */
export interface LinkEdit {
  kind: 'link' | 'image';
  /** Link text, or an image's alt text without its size. */
  text: string;
  /** A URL or a file path. */
  url: string;
  /** Digits, or empty (always empty for a link). */
  width: string;
  height: string;
  /** The title found in the text, written back unchanged. */
  title: string;
  /** The range that applying or removing replaces. */
  from: number;
  to: number;
  /** True when read from an existing link or image. */
  editing: boolean;
  view: EditorView;
}

interface Range {
  from: number;
  to: number;
}

/** Starts (or, with null, stops) following a draft's range through the view's changes. */
export const trackLinkDraftRange = StateEffect.define<Range | null>();

/** The open draft's range, mapped through every change since the dialog opened. */
export const linkDraftRangeField = StateField.define<Range | null>({
  create: () => null,
  update(range, tr) {
    for (const effect of tr.effects) if (effect.is(trackLinkDraftRange)) return effect.value;
    if (!range || !tr.docChanged) return range;
    const from = tr.changes.mapPos(range.from, 1);
    return { from, to: Math.max(from, tr.changes.mapPos(range.to, -1)) };
  },
});

const LINK_TEXT = /^(!?)\[([\s\S]*)\]\(([\s\S]*)\)$/;

function linkNodeAt(state: EditorState, pos: number): Range | null {
  const tree = syntaxTree(state);
  for (const side of [1, -1] as const) {
    for (let node: ReturnType<typeof tree.resolveInner> | null = tree.resolveInner(pos, side); node; node = node.parent) {
      if (node.name === 'Link' || node.name === 'Image') return { from: node.from, to: node.to };
    }
  }
  return null;
}

/** Splits a link destination into its URL and title. */
function splitDestination(destination: string): { url: string; title: string } {
  const dest = destination.trim();
  let url = dest;
  let title = '';
  if (/["']$/.test(dest)) {
    const open = /\s["']/.exec(dest);
    if (open && open.index + 1 < dest.length - 1) {
      title = dest.slice(open.index + 2, -1).replace(/\\"/g, '"');
      url = dest.slice(0, open.index);
    }
  }
  url = url.trim();
  if (url.startsWith('<')) url = url.slice(1);
  if (url.endsWith('>')) url = url.slice(0, -1);
  return { url, title };
}

/** The state's link or image at `pos` as a draft of the view, or null when there is none (or it is not inline). */
export function linkDraftIn(state: EditorState, pos: number, view: EditorView): LinkEdit | null {
  const node = linkNodeAt(state, pos);
  if (!node) return null;
  const match = LINK_TEXT.exec(state.sliceDoc(node.from, node.to));
  if (!match) return null;
  const { url, title } = splitDestination(match[3]!);
  const base = { url, title, from: node.from, to: node.to, editing: true, view };
  if (!match[1]) return { ...base, kind: 'link', text: match[2]!, width: '', height: '' };
  const size = parseImageSizeAlt(match[2]!);
  return {
    ...base,
    kind: 'image',
    text: size.alt,
    width: size.width === undefined ? '' : String(size.width),
    height: size.height === undefined ? '' : String(size.height),
  };
}

/** The view's link or image at `pos` as a draft, or null. */
export function linkDraftAt(view: EditorView, pos: number): LinkEdit | null {
  return linkDraftIn(view.state, pos, view);
}

const TARGET_START = /^(https?:\/\/|mailto:|www\.|#|[a-zA-Z]:[\\/]|\.{0,2}[\\/])/;

/** True for a text that reads as a link target (an address, an anchor, a path), with no white space. */
export function looksLikeLinkTarget(text: string): boolean {
  return text !== '' && !/\s/.test(text) && TARGET_START.test(text);
}

function destinationOf(draft: LinkEdit): string {
  let url = draft.url.trim();
  if (draft.kind === 'image') url = url.replace(/ /g, '%20');
  const title = draft.title.trim();
  const target = linkDestination(url);
  return title ? `${target} "${title.replace(/"/g, '\\"')}"` : target;
}

/** The Markdown of the draft's link or image. */
export function linkDraftMarkup(draft: LinkEdit): string {
  const destination = destinationOf(draft);
  if (draft.kind === 'image') {
    const width = draft.width.trim();
    const height = draft.height.trim();
    const size = width ? `|${width}${height ? `x${height}` : ''}` : '';
    return `![${linkLabel(draft.text.trim())}${size}](${destination})`;
  }
  const text = draft.text.trim() || draft.url.trim() || translate('editor.linkText');
  return `[${linkLabel(text)}](${destination})`;
}

/** The draft's range now: followed through the view's changes, clamped to its text. */
export function currentDraftRange(draft: LinkEdit): Range {
  const { state } = draft.view;
  const tracked = state.field(linkDraftRangeField, false) ?? { from: draft.from, to: draft.to };
  const length = state.doc.length;
  const from = Math.min(tracked.from, length);
  return { from, to: Math.min(Math.max(tracked.to, from), length) };
}

function replaceDraft(draft: LinkEdit, insert: string): void {
  const { from, to } = currentDraftRange(draft);
  draft.view.dispatch({
    changes: { from, to, insert },
    selection: { anchor: from + insert.length },
    effects: trackLinkDraftRange.of(null),
    userEvent: 'input',
  });
  draft.view.focus();
}

/** Writes the draft's link or image in place of its range; nothing when the URL is blank. */
export function applyLinkDraft(draft: LinkEdit): void {
  if (!draft.url.trim()) return;
  replaceDraft(draft, linkDraftMarkup(draft));
}

/** Replaces a link by its text field's text and deletes an image. */
export function removeLinkDraft(draft: LinkEdit): void {
  replaceDraft(draft, draft.kind === 'link' ? draft.text : '');
}

/**
 * `path` relative to the document's folder when it lies inside it ("/"
 * between its parts), else unchanged; an untitled document keeps every path.
 * Compared exactly: file names differ by case on this system.
 */
export function relativeToDocumentFolder(path: string, documentPath: string | null = appStore.getState().filePath): string {
  if (!documentPath) return path;
  const separator = documentPath.includes('\\') ? '\\' : '/';
  const cut = Math.max(documentPath.lastIndexOf('/'), documentPath.lastIndexOf('\\'));
  if (cut <= 0) return path;
  const prefix = documentPath.slice(0, cut) + separator;
  return path.startsWith(prefix) ? path.slice(prefix.length).replace(/[\\/]/g, '/') : path;
}
