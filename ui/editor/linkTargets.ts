// Where a link in the text leads: the link node at a position, its target
// text, and headings found by their slug.
import { syntaxTree } from '@codemirror/language';
import type { EditorState, Line } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import type { SyntaxNode } from '@lezer/common';
import { resolveLocalLinkPath } from '../app/files/links';

/** A bare "www." address as https, a bare e-mail address as mailto; anything else unchanged. */
export function normalizeBareUrl(text: string): string {
  if (/^www\./i.test(text)) return `https://${text}`;
  if (/^[^\s:/@]+@[^\s:/@]+$/.test(text)) return `mailto:${text}`;
  return text;
}

/** The slug of a heading text: link labels kept, markup and punctuation dropped, blanks as "-". */
export function headingSlug(text: string): string {
  return text
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/[`*_~]/g, '')
    .trim()
    .toLowerCase()
    .replace(/[^\p{L}\p{N}\s-]/gu, '')
    .replace(/\s+/g, '-');
}

/** The first heading line whose slug (with "-n" for the n-th repeat) equals `target`, or null. */
export function findHeadingBySlug(state: EditorState, target: string): Line | null {
  let wanted = target.replace(/^#+/, '').trim();
  try {
    wanted = decodeURIComponent(wanted);
  } catch {
    // keep the text as written
  }
  wanted = wanted.toLowerCase();
  if (!wanted) return null;
  const seen = new Map<string, number>();
  for (let n = 1; n <= state.doc.lines; n++) {
    const line = state.doc.line(n);
    const m = /^#{1,6}[ \t]+(.*?)[ \t]*$/.exec(line.text);
    if (!m || !m[1]) continue;
    const slug = headingSlug(m[1]);
    const count = seen.get(slug) ?? 0;
    seen.set(slug, count + 1);
    if ((count === 0 ? slug : `${slug}-${count}`) === wanted) return line;
  }
  return null;
}

/** The link node at a position: a `Link` at once, else the outermost `URL` or `Autolink` not inside an `Image`. */
export function linkNodeAt(state: EditorState, pos: number): SyntaxNode | null {
  for (const side of [1, -1] as const) {
    let candidate: SyntaxNode | null = null;
    for (let node: SyntaxNode | null = syntaxTree(state).resolveInner(pos, side); node; node = node.parent) {
      if (node.name === 'Link') return node;
      if (node.name === 'Image') candidate = null;
      else if (node.name === 'URL' || node.name === 'Autolink') candidate = node;
    }
    if (candidate) return candidate;
  }
  return null;
}

/** The target text of a link node, or null. */
export function linkTargetOf(state: EditorState, node: SyntaxNode): string | null {
  const text = (n: SyntaxNode): string => state.doc.sliceString(n.from, n.to);
  if (node.name === 'URL') return normalizeBareUrl(text(node).trim());
  const url = node.getChild('URL');
  if (url) {
    const target = text(url).replace(/^</, '').replace(/>$/, '').trim();
    return node.name === 'Autolink' ? normalizeBareUrl(target) : target;
  }
  if (node.name !== 'Link') return null;
  const m = /\(\s*<?([^\s()<>]+(?:\s+[^\s()<>]+)*)>?\s*\)$/.exec(text(node));
  return m ? m[1]! : null;
}

/** Selects the start of the heading with slug `target` at the top of the view; false when there is none. */
export function jumpToHeadingSlug(view: EditorView, target: string): boolean {
  const line = findHeadingBySlug(view.state, target);
  if (!line) return false;
  view.dispatch({ selection: { anchor: line.from }, effects: EditorView.scrollIntoView(line.from, { y: 'start', yMargin: 8 }) });
  view.focus();
  return true;
}

/** The target of the link under a window point, or null. */
export function linkTargetAtCoords(view: EditorView, x: number, y: number): string | null {
  const pos = view.posAtCoords({ x, y });
  if (pos === null) return null;
  const node = linkNodeAt(view.state, pos);
  return node ? linkTargetOf(view.state, node) : null;
}

/** The local file that the link under a window point names, or null (no link, an address, or a relative link in an untitled document). */
export function fileLinkPathAtCoords(view: EditorView, x: number, y: number): string | null {
  const target = linkTargetAtCoords(view, x, y);
  return target === null ? null : resolveLocalLinkPath(target);
}
