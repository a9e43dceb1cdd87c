// The editor's folds as the store's node keys: a closed fold on a heading or
// item line is the key of the map node that the line starts. Each function
// gives the transaction it wants, so the apply and sync steps test on states.
import { foldEffect, foldedRanges, unfoldEffect } from '@codemirror/language';
import type { EditorState, StateEffect, Text, TransactionSpec } from '@codemirror/state';
import { markdownToMindTree, nodeLineKeyMaps, type LineKeyMaps } from '../document';
import { foldRangeForLine } from './foldRanges';

const keyMapsByText = new WeakMap<Text, LineKeyMaps>();

/**
 * The node keys of the text's lines and back. Remembered per text, so a fold
 * click, its report to the store and the store's echo cost one parse.
 */
export function lineKeyMapsOf(doc: Text): LineKeyMaps {
  let maps = keyMapsByText.get(doc);
  if (!maps) {
    maps = nodeLineKeyMaps(markdownToMindTree(doc.toString()).nodeData);
    keyMapsByText.set(doc, maps);
  }
  return maps;
}

interface ClosedFold {
  from: number;
  to: number;
  line: number;
}

function closedFolds(state: EditorState): ClosedFold[] {
  const folds: ClosedFold[] = [];
  foldedRanges(state).between(0, state.doc.length, (from, to) => {
    folds.push({ from, to, line: state.doc.lineAt(from).number });
  });
  return folds;
}

/** True when a closed fold starts exactly at `from`. */
export function foldClosedAt(state: EditorState, from: number): boolean {
  let found = false;
  foldedRanges(state).between(from, from, (start) => {
    if (start === from) found = true;
  });
  return found;
}

/** The keys of the lines whose folds are closed; lines without a key are left out. */
export function collectEditorFoldedKeys(state: EditorState): Set<string> {
  const keys = new Set<string>();
  const folds = closedFolds(state);
  if (folds.length === 0) return keys;
  const { lineToKey } = lineKeyMapsOf(state.doc);
  for (const fold of folds) {
    const key = lineToKey.get(fold.line);
    if (key !== undefined) keys.add(key);
  }
  return keys;
}

function foldFor(state: EditorState, keyToLine: ReadonlyMap<string, number>, key: string): StateEffect<unknown> | null {
  const line = keyToLine.get(key);
  const range = line === undefined ? null : foldRangeForLine(state, line);
  if (!range || foldClosedAt(state, range.from)) return null;
  return foldEffect.of(range);
}

/** The transaction that closes the folds of `keys` (never opens one), or null when nothing would close. */
export function applyFoldedKeysSpec(state: EditorState, keys: ReadonlySet<string>): TransactionSpec | null {
  if (keys.size === 0) return null;
  const { keyToLine } = lineKeyMapsOf(state.doc);
  const effects: StateEffect<unknown>[] = [];
  for (const key of keys) {
    const effect = foldFor(state, keyToLine, key);
    if (effect) effects.push(effect);
  }
  return effects.length > 0 ? { effects } : null;
}

/** The transaction that makes the closed folds equal to `keys` as far as the text allows, or null. */
export function syncFoldedKeysSpec(state: EditorState, keys: ReadonlySet<string>): TransactionSpec | null {
  const folds = closedFolds(state);
  if (folds.length === 0 && keys.size === 0) return null;
  const { lineToKey, keyToLine } = lineKeyMapsOf(state.doc);
  const effects: StateEffect<unknown>[] = [];
  const present = new Set<string>();
  for (const fold of folds) {
    const key = lineToKey.get(fold.line);
    if (key !== undefined && keys.has(key)) present.add(key);
    else effects.push(unfoldEffect.of({ from: fold.from, to: fold.to }));
  }
  for (const key of keys) {
    if (present.has(key)) continue;
    const effect = foldFor(state, keyToLine, key);
    if (effect) effects.push(effect);
  }
  return effects.length > 0 ? { effects } : null;
}

/** Something that holds a state and takes transactions: an editor view. */
interface FoldTarget {
  readonly state: EditorState;
  dispatch(spec: TransactionSpec): void;
}

/** Closes the view's folds of `keys`; never opens one. */
export function applyEditorFoldedKeys(view: FoldTarget, keys: ReadonlySet<string>): void {
  const spec = applyFoldedKeysSpec(view.state, keys);
  if (spec) view.dispatch(spec);
}

/** Makes the view's closed folds equal to `keys` as far as the text allows. */
export function syncEditorFoldedKeys(view: FoldTarget, keys: ReadonlySet<string>): void {
  const spec = syncFoldedKeysSpec(view.state, keys);
  if (spec) view.dispatch(spec);
}
