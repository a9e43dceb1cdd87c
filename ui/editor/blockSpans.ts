// Which stretches of a document a transaction may have changed at block
// level, so that block-level decorations are rebuilt there and nowhere else:
// the top-level blocks its edits touch in the old parse and in the new, those
// its old and new selections touch, the blocks after the last edit whose
// parse no longer lines up with the old one (an opened fence turns everything
// after it into code), and whatever the background parse has newly reached.
import { syntaxTree } from '@codemirror/language';
import type { EditorState, Transaction } from '@codemirror/state';
import type { Tree } from '@lezer/common';

/** A stretch of whole lines, both ends included. */
export interface Span {
  from: number;
  to: number;
}

/** The top-level block of `tree` at `pos` (starting or ending there counts), or null between blocks. */
function topBlockAt(tree: Tree, pos: number): Span | null {
  for (const side of [1, -1] as const) {
    let node = tree.resolve(pos, side);
    if (!node.parent) continue;
    while (node.parent?.parent) node = node.parent;
    return { from: node.from, to: node.to };
  }
  return null;
}

/** [from, to] grown to whole lines and to the whole top-level blocks at its ends. */
export function blockSpan(state: EditorState, tree: Tree, from: number, to: number): Span {
  for (const pos of [from, to]) {
    const block = topBlockAt(tree, pos);
    if (block) {
      from = Math.min(from, block.from);
      to = Math.max(to, block.to);
    }
  }
  return { from: state.doc.lineAt(from).from, to: state.doc.lineAt(Math.min(to, state.doc.length)).to };
}

/** The parsed length of a state's tree; the whole document once the parse is done. */
function coverage(state: EditorState): number {
  return Math.min(syntaxTree(state).length, state.doc.length);
}

/** The top-level block of `tree` that ends first after `pos`, or null. */
function blockAfter(tree: Tree, pos: number): { from: number; to: number; name: string } | null {
  const cursor = tree.cursor();
  return cursor.childAfter(pos) ? { from: cursor.from, to: cursor.to, name: cursor.name } : null;
}

/**
 * The top-level blocks after the last edit (at `lastEdit` in the new text)
 * that the new parse gives differently from the old one. The walk stops at
 * the first block the old parse had in the same place: the text after it is
 * unchanged and a top-level block carries no state into the next.
 */
function realignedSpans(tr: Transaction, lastEdit: number): Span[] {
  const spans: Span[] = [];
  const tree = syntaxTree(tr.state);
  const old = syntaxTree(tr.startState);
  const oldComplete = old.length >= tr.startState.doc.length;
  const shift = tr.state.doc.length - tr.startState.doc.length;
  let pos = blockSpan(tr.state, tree, lastEdit, lastEdit).to;
  for (let block = blockAfter(tree, pos); block; block = blockAfter(tree, pos)) {
    if (block.from > lastEdit) {
      const was = blockAfter(old, block.from - shift);
      const same =
        was !== null &&
        was.from === block.from - shift &&
        was.to === block.to - shift &&
        was.name === block.name &&
        (oldComplete || was.to < old.length);
      if (same) break;
    }
    spans.push({ from: block.from, to: block.to });
    pos = block.to;
  }
  return spans;
}

/** From the start of the first changed range to the end of the last, in the old text (A) and the new (B); null without changes. */
function editedStretch(tr: Transaction): { fromA: number; toA: number; fromB: number; toB: number } | null {
  let stretch: { fromA: number; toA: number; fromB: number; toB: number } | null = null;
  tr.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    if (stretch) {
      stretch.toA = toA;
      stretch.toB = toB;
    } else stretch = { fromA, toA, fromB, toB };
  });
  return stretch;
}

/**
 * The stretches of `tr.state` whose block-level decorations may differ from
 * those of `tr.startState` mapped through the changes, or null when only a
 * full rebuild is sound (the tree changed with neither text nor coverage).
 */
export function changedBlockSpans(tr: Transaction): Span[] | null {
  const { state } = tr;
  const tree = syntaxTree(state);
  const spans: Span[] = [];
  const treeChanged = tree !== syntaxTree(tr.startState);
  if (tr.docChanged || tr.selection) {
    for (const r of tr.startState.selection.map(tr.changes).ranges) spans.push(blockSpan(state, tree, r.from, r.to));
    for (const r of state.selection.ranges) spans.push(blockSpan(state, tree, r.from, r.to));
  }
  // The edits are taken as one stretch from the first to the last, so that
  // thousands of them (a replace all) cost one pass and not one each. An
  // edit can end a block early (a quote or a list cut by its next line): the
  // blocks that held the edits before them count as well as those after.
  const edits = editedStretch(tr);
  if (edits) {
    spans.push(blockSpan(state, tree, edits.fromB, edits.toB));
    const was = blockSpan(tr.startState, syntaxTree(tr.startState), edits.fromA, edits.toA);
    spans.push(blockSpan(state, tree, tr.changes.mapPos(was.from, -1), tr.changes.mapPos(was.to, 1)));
    spans.push(...realignedSpans(tr, edits.toB));
  }
  if (treeChanged) {
    const oldCover = tr.startState.doc.length <= syntaxTree(tr.startState).length ? state.doc.length : tr.changes.mapPos(coverage(tr.startState));
    const newCover = coverage(state);
    if (newCover > oldCover) spans.push(blockSpan(state, tree, Math.max(0, oldCover - 1), newCover));
    else if (!tr.docChanged) return null;
  }
  return spans;
}

/** `spans` sorted, with overlapping ones joined. */
export function mergeSpans(spans: readonly Span[]): Span[] {
  const sorted = [...spans].sort((a, b) => a.from - b.from);
  const merged: Span[] = [];
  for (const s of sorted) {
    const last = merged[merged.length - 1];
    if (last && s.from <= last.to) last.to = Math.max(last.to, s.to);
    else merged.push({ ...s });
  }
  return merged;
}
