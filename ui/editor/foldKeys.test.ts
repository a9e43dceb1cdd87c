import { foldEffect, foldedRanges } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { markdownToMindTree, nodeLineKeyMaps } from '../document';
import { applyFoldedKeysSpec, collectEditorFoldedKeys, lineKeyMapsOf, syncFoldedKeysSpec } from './foldKeys';
import { foldRangeForLine } from './foldRanges';
import { foldingExtension, toggleFoldSpec } from './folding';

const DOC = ['# Title', '', '## Alpha', 'text', '- one', '  - nested', '## Beta', '```', '# x', 'code', '```'].join('\n');

/** A state of `doc` with the editor's folding, the folds of the given 1-based lines closed. */
function withFolds(doc: string, lines: number[] = []): EditorState {
  let state = EditorState.create({ doc, extensions: [foldingExtension(() => {})] });
  for (const line of lines) state = state.update({ effects: foldEffect.of(foldRangeForLine(state, line)!) }).state;
  return state;
}

/** The map's key of the node on 1-based `line`. */
function keyOf(doc: string, line: number): string {
  return nodeLineKeyMaps(markdownToMindTree(doc).nodeData).lineToKey.get(line)!;
}

/** The 1-based lines whose folds are closed. */
function foldedLines(state: EditorState): number[] {
  const lines: number[] = [];
  foldedRanges(state).between(0, state.doc.length, (from) => {
    lines.push(state.doc.lineAt(from).number);
  });
  return lines.sort((a, b) => a - b);
}

describe('folds as node keys', () => {
  it.each<[string, number[], string[]]>([
    ['the opening level-1 heading is the root', [1], ['ROOT']],
    ['a heading and a nested list item', [3, 5], ['h2', 'item']],
    ['a fenced "# x" line has no key', [9], []],
    ['nothing folded', [], []],
  ])('collect: %s', (_name, lines, names) => {
    const named: Record<string, string> = { h2: keyOf(DOC, 3), item: keyOf(DOC, 5) };
    const expected = names.map((n) => named[n] ?? n);
    expect(collectEditorFoldedKeys(withFolds(DOC, lines))).toEqual(new Set(expected));
  });

  it('apply closes the folds of known keys and never opens one', () => {
    const state = withFolds(DOC, [7]);
    const spec = applyFoldedKeysSpec(state, new Set([keyOf(DOC, 3), 'no such key', 'ROOT']))!;
    const next = state.update(spec).state;
    expect(foldedLines(next)).toEqual([1, 3, 7]);
    expect(applyFoldedKeysSpec(next, new Set([keyOf(DOC, 3)]))).toBeNull();
    expect(applyFoldedKeysSpec(state, new Set())).toBeNull();
  });

  it('sync opens folds not in the set, the fenced "# x" fold among them, and closes the missing ones', () => {
    const state = withFolds(DOC, [3, 9]);
    expect(collectEditorFoldedKeys(state)).toEqual(new Set([keyOf(DOC, 3)]));
    const next = state.update(syncFoldedKeysSpec(state, new Set([keyOf(DOC, 5)]))!).state;
    expect(foldedLines(next)).toEqual([5]);
    expect(syncFoldedKeysSpec(next, new Set([keyOf(DOC, 5)]))).toBeNull();
  });

  it('sync with an empty set opens every fold; with nothing folded it asks for nothing', () => {
    const state = withFolds(DOC, [1, 5]);
    expect(foldedLines(state.update(syncFoldedKeysSpec(state, new Set())!).state)).toEqual([]);
    expect(syncFoldedKeysSpec(withFolds(DOC), new Set())).toBeNull();
  });

  it('a triangle press closes an open fold and opens a closed one', () => {
    const state = withFolds(DOC);
    const closed = state.update(toggleFoldSpec(state, 3)!).state;
    expect(foldedLines(closed)).toEqual([3]);
    expect(foldedLines(closed.update(toggleFoldSpec(closed, 3)!).state)).toEqual([]);
    expect(toggleFoldSpec(state, 4)).toBeNull();
  });

  it('parses a text once, however often its keys are asked for', () => {
    const state = withFolds(DOC);
    expect(lineKeyMapsOf(state.doc)).toBe(lineKeyMapsOf(state.update({}).state.doc));
    expect(lineKeyMapsOf(state.doc)).not.toBe(lineKeyMapsOf(state.update({ changes: { from: 0, insert: 'x' } }).state.doc));
  });
});
