// Closing a fenced code block by typing its fence. Enter inside a code block
// carries the line's indentation, and a fence typed four spaces in is code
// text, not a fence: the block would never close and the rest of the
// document would read as code. So when the last character of a fence is
// typed on a line of its own inside an open block, that line takes the
// indentation of the block's opening fence.
import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import { countColumn, EditorState, type ChangeSpec, type Extension, type Transaction } from '@codemirror/state';
import type { SyntaxNode, Tree } from '@lezer/common';
import { CONTAINER_NODES } from './markdownSyntax';

/** A line holding only container markup (quote marks, white space) and a fence. */
const FENCE_LINE = /^([ \t>]*)(`{3,}|~{3,})[ \t]*$/;

/** How long a keystroke may wait for the parse to reach the end of the text. */
const parseBudgetMs = 20;

const escapeRegExp = (text: string): string => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** The fenced code block around `pos`, looking both ways. */
function fencedCodeAt(tree: Tree, pos: number): SyntaxNode | null {
  for (const side of [-1, 1] as const) {
    for (let node: SyntaxNode | null = tree.resolveInner(pos, side); node; node = node.parent) {
      if (node.name === 'FencedCode') return node;
    }
  }
  return null;
}

/** The closing fence mark of a block, or null while it is open. */
function closingMark(block: SyntaxNode): SyntaxNode | null {
  const last = block.lastChild;
  return last && last.name === 'CodeMark' && last.from > block.from ? last : null;
}

/**
 * Whether a block that reads as closed is still open in the writer's eyes:
 * a block after it runs to the end of the text (the fence that closes this
 * one really opened the next), or it swallowed the opening fence of another
 * block written at its own indentation.
 */
function swallowedOthers(state: EditorState, tree: Tree, block: SyntaxNode, from: number, to: number, opening: RegExp): boolean {
  let unclosed = false;
  tree.iterate({
    from: block.to,
    enter: (node) => {
      if (unclosed) return false;
      if (node.name !== 'FencedCode') return CONTAINER_NODES.has(node.name) ? undefined : false;
      if (node.from >= block.to && !closingMark(node.node) && state.doc.sliceString(node.to).trim() === '') unclosed = true;
      return false;
    },
  });
  if (unclosed) return true;
  for (let n = state.doc.lineAt(from).number + 1; n < state.doc.lineAt(to).number; n++) {
    if (opening.test(state.doc.line(n).text)) return true;
  }
  return false;
}

/**
 * The change that dedents a fence just typed inside an open fenced block to
 * the opening fence's indentation, in the coordinates after `tr`; null when
 * `tr` is no such keystroke or the line already stands where it should.
 */
export function closingFenceDedent(tr: Transaction): ChangeSpec | null {
  if (!tr.docChanged || !tr.isUserEvent('input.type')) return null;
  let typedA = -1;
  let insertedB = -1;
  let typedB = -1;
  let changes = 0;
  tr.changes.iterChangedRanges((fromA, _toA, fromB, toB) => {
    changes++;
    typedA = fromA;
    insertedB = fromB;
    typedB = toB;
  });
  if (changes !== 1) return null;
  const line = tr.newDoc.lineAt(typedB);
  if (insertedB < line.from) return null;
  const fence = FENCE_LINE.exec(line.text);
  if (!fence) return null;
  const prefix = fence[1]!;
  const run = fence[2]!;
  // The keystroke must have typed into the fence itself.
  const end = typedB - line.from;
  if (end <= prefix.length || end > prefix.length + run.length) return null;

  const state = tr.startState;
  const tree = ensureSyntaxTree(state, state.doc.length, parseBudgetMs) ?? syntaxTree(state);
  const block = fencedCodeAt(tree, typedA);
  const open = block?.firstChild;
  if (!block || !open || open.name !== 'CodeMark') return null;
  const openLine = state.doc.lineAt(open.from);
  const typedLine = state.doc.lineAt(typedA);
  if (typedLine.number <= openLine.number) return null;
  const openRun = state.doc.sliceString(open.from, open.to);
  if (run[0] !== openRun[0] || run.length < openRun.length) return null;

  // The opening fence's own indentation, a list marker before it counted as spaces.
  const wanted = state.doc.sliceString(openLine.from, open.from).replace(/[^\s>]/g, ' ');
  const markers = (text: string): string => text.replace(/\s/g, '');
  if (markers(prefix) !== markers(wanted)) return null;
  if (countColumn(prefix, state.tabSize) <= countColumn(wanted, state.tabSize)) return null;

  const close = closingMark(block);
  if (close && state.doc.lineAt(close.from).number !== typedLine.number) {
    const opening = new RegExp(`^${escapeRegExp(wanted)}${escapeRegExp(openRun[0]!)}{${openRun.length},}[ \\t]*\\S`);
    if (!swallowedOthers(state, tree, block, typedA, close.from, opening)) return null;
  }
  return { from: line.from, to: line.from + prefix.length, insert: wanted };
}

/** Dedents a closing fence as it is typed, so that it closes its block. */
export const closingFenceIndent: Extension = EditorState.transactionFilter.of((tr) => {
  const dedent = closingFenceDedent(tr);
  return dedent ? [tr, { changes: dedent, sequential: true }] : tr;
});
