// Replace all in one transaction that stays quick with thousands of matches.
// The component's own command says what each match becomes; its replacements
// are then joined into a few long changes, split only where a position must
// move exactly as it would with one change per match (the ends of the
// selection and of the folds), so the editor maps, parses and redraws a
// handful of changes instead of one per match.
import { foldedRanges } from '@codemirror/language';
import { replaceAll } from '@codemirror/search';
import { ChangeSet, Transaction, type EditorState, type StateEffect, type Text, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';

/** One stretch of the old text and what replaces it. */
export interface Replacement {
  from: number;
  to: number;
  insert: string;
}

/**
 * `changes` (sorted, apart) joined into as few changes as keep every one of
 * the `keep` positions mapping exactly as through the changes one by one;
 * the text they make is the same.
 */
export function joinReplacements(doc: Text, changes: readonly Replacement[], keep: readonly number[]): Replacement[] {
  const n = changes.length;
  // split[i]: the unchanged gap after change i stays between two changes.
  const split = new Uint8Array(n);
  for (const pos of keep) {
    let lo = 0;
    let hi = n;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (changes[mid]!.to < pos) lo = mid + 1;
      else hi = mid;
    }
    // Change lo is the first that ends at or after pos.
    if (lo < n && changes[lo]!.from <= pos) {
      split[lo] = 1;
      if (lo > 0) split[lo - 1] = 1;
    } else if (lo > 0) split[lo - 1] = 1;
  }
  const joined: Replacement[] = [];
  let start = 0;
  for (let i = 0; i < n; i++) {
    if (i < n - 1 && !split[i]) continue;
    if (start === i) joined.push(changes[i]!);
    else {
      const parts: string[] = [];
      for (let k = start; k <= i; k++) {
        parts.push(changes[k]!.insert);
        if (k < i) parts.push(doc.sliceString(changes[k]!.to, changes[k + 1]!.from));
      }
      joined.push({ from: changes[start]!.from, to: changes[i]!.to, insert: parts.join('') });
    }
    start = i + 1;
  }
  return joined;
}

/** What the component's replace all would dispatch in `state` (its query already set), without dispatching it; null when nothing matches. */
function componentReplaceAll(state: EditorState): { changes: ChangeSet; effects: readonly StateEffect<unknown>[] } | null {
  let made: TransactionSpec | Transaction | null = null;
  const capture = {
    state,
    dispatch: (spec: TransactionSpec | Transaction) => {
      made = spec;
    },
  };
  if (!replaceAll(capture as unknown as EditorView) || made === null) return null;
  const spec = made as TransactionSpec | Transaction;
  if (spec instanceof Transaction) return { changes: spec.changes, effects: spec.effects };
  const effects = spec.effects === undefined ? [] : Array.isArray(spec.effects) ? spec.effects : [spec.effects as StateEffect<unknown>];
  return { changes: ChangeSet.of(spec.changes ?? [], state.doc.length, state.lineBreak), effects };
}

/** The one transaction that replaces every match of the view's query in `state`, selection and folds moved as match by match; null when nothing matches. */
export function replaceAllSpec(state: EditorState): TransactionSpec | null {
  const made = componentReplaceAll(state);
  if (!made || made.changes.empty) return null;
  const replacements: Replacement[] = [];
  made.changes.iterChanges((from, to, _fromB, _toB, inserted) => {
    replacements.push({ from, to, insert: inserted.sliceString(0, inserted.length, state.lineBreak) });
  });
  const keep: number[] = [];
  for (const range of state.selection.ranges) keep.push(range.anchor, range.head);
  foldedRanges(state).between(0, state.doc.length, (from, to) => {
    keep.push(from, to);
  });
  return {
    changes: joinReplacements(state.doc, replacements, keep),
    effects: made.effects,
    userEvent: 'input.replace.all',
  };
}

/** Replaces every match of the view's query in one step of the undo history; false when nothing matches. */
export function replaceAllAtOnce(view: EditorView): boolean {
  const spec = replaceAllSpec(view.state);
  if (spec) view.dispatch(spec);
  return spec !== null;
}
