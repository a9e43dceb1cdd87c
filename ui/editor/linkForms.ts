// Which of the grammar's `Link` nodes the live preview draws as links. The
// grammar makes a link node of any bracketed text; only an inline link (a
// destination in parentheses) or a reference whose label the document
// defines is one. "[^…]" belongs to the footnotes, "[[…]]" to the anchors.
import { syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';
import type { SyntaxNode } from '@lezer/common';
import { CONTAINER_NODES } from './markdownSyntax';

/** A link label as references are matched: brackets off, blanks collapsed, case folded. */
export function normalizeLinkLabel(label: string): string {
  return label.trim().replace(/\s+/g, ' ').toLowerCase().toUpperCase();
}

/** The normalised labels of the document's link reference definitions ("[label]: destination"). */
export function definedLinkLabels(state: EditorState): Set<string> {
  const labels = new Set<string>();
  syntaxTree(state).iterate({
    enter: (ref) => {
      if (ref.name !== 'LinkReference') return CONTAINER_NODES.has(ref.name);
      const label = ref.node.getChild('LinkLabel');
      if (label) labels.add(normalizeLinkLabel(state.doc.sliceString(label.from + 1, label.to - 1)));
      return false;
    },
  });
  return labels;
}

/**
 * Whether a `Link` node is a link: it has a destination in parentheses, or
 * its reference label is one of `labels()` (asked only for reference forms).
 */
export function isDrawnLink(state: EditorState, link: SyntaxNode, labels: () => ReadonlySet<string>): boolean {
  const doc = state.doc;
  if (doc.sliceString(link.from + 1, link.from + 2) === '^') return false;
  let close: SyntaxNode | null = null;
  let label: SyntaxNode | null = null;
  for (let child = link.firstChild; child; child = child.nextSibling) {
    if (child.name === 'LinkLabel') label = child;
    else if (child.name === 'LinkMark') {
      const mark = doc.sliceString(child.from, child.to);
      if (mark === '(') return true;
      if (mark === ']') close ??= child;
    }
  }
  if (!close) return false;
  const doubled = link.from > 0 && doc.sliceString(link.from - 1, link.from) === '[' && doc.sliceString(link.to, link.to + 1) === ']';
  if (doubled && !label) return false;
  // "[text][label]" names its label; "[label][]" and "[label]" are their own.
  const text = label && label.to - label.from > 2 ? doc.sliceString(label.from + 1, label.to - 1) : doc.sliceString(link.from + 1, close.from);
  return labels().has(normalizeLinkLabel(text));
}
