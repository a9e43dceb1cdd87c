import { history, undo } from '@codemirror/commands';
import { codeFolding, foldEffect, foldedRanges } from '@codemirror/language';
import { ChangeSet, EditorState, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { describe, expect, it } from 'vitest';
import { findHighlightExtension } from './findHighlight';
import { replaceAllMatches, type FindOptions } from './findOperations';
import { joinReplacements, type Replacement } from './replaceAll';
import { stateWith, viewOf } from './testState';

const options = (query: string, replace: string): FindOptions => ({ query, replace, caseSensitive: false, regexp: false, wholeWord: false });

describe('joining replacements', () => {
  const doc = EditorState.create({ doc: 'aa bb aa bb aa bb aa' }).doc;
  // Every "aa" becomes "X".
  const fine: Replacement[] = [0, 6, 12, 18].map((from) => ({ from, to: from + 2, insert: 'X' }));
  const fineSet = ChangeSet.of(fine, doc.length);

  it.each<[string, number[], number]>([
    ['nothing to keep', [], 1],
    ['a position in a gap', [4], 2],
    ['a position inside a replaced stretch', [7], 3],
    ['positions at the ends of replaced stretches', [6, 14], 4],
    ['positions before the first and after the last', [0, 20], 3],
  ])('%s: the same text, the kept positions moved as one by one', (_name, keep, changes) => {
    const joined = joinReplacements(doc, fine, keep);
    const joinedSet = ChangeSet.of(joined, doc.length);
    expect(joined).toHaveLength(changes);
    expect(joinedSet.apply(doc).toString()).toBe(fineSet.apply(doc).toString());
    for (const pos of keep) {
      for (const assoc of [-1, 1]) expect(joinedSet.mapPos(pos, assoc)).toBe(fineSet.mapPos(pos, assoc));
    }
  });
});

describe('replace all', () => {
  const lines = Array.from({ length: 40 }, (_, n) => `row ${n}: the bed by the wall`);
  const text = lines.join('\n');

  /** A view of `text` with the cursor at `cursor`, the find extension, folds and history, that records what it is given. */
  function recordingView(cursor: number): { view: EditorView; dispatched: TransactionSpec[] } {
    const view = viewOf(stateWith(text, [cursor], [findHighlightExtension, codeFolding(), history()]));
    const dispatched: TransactionSpec[] = [];
    const apply = view.dispatch.bind(view) as (...specs: TransactionSpec[]) => void;
    const record = (...specs: TransactionSpec[]): void => {
      dispatched.push(...specs);
      apply(...specs);
    };
    return { view: Object.assign(view, { dispatch: record, plugin: () => null, root: { activeElement: null } }) as unknown as EditorView, dispatched };
  }

  it('is one transaction of few changes, undone in one step, with the cursor and folds moved as match by match', () => {
    const cursorLine = 20;
    const cursor = text.indexOf('wall', text.indexOf(`row ${cursorLine}:`));
    const { view, dispatched } = recordingView(cursor);
    const foldFrom = text.indexOf('\n', text.indexOf('row 30:'));
    const foldTo = text.indexOf('\n', text.indexOf('row 33:'));
    view.dispatch({ effects: foldEffect.of({ from: foldFrom, to: foldTo }) });
    dispatched.length = 0;

    expect(replaceAllMatches(options('bed', 'border'), view)).toBe(true);

    const expected = text.replaceAll('bed', 'border');
    expect(view.state.doc.toString()).toBe(expected);
    const changes = dispatched.filter((spec) => spec.changes !== undefined);
    expect(changes).toHaveLength(1);
    // Joined between the cursor and the fold's ends: a handful, not one per match.
    let stretches = 0;
    ChangeSet.of(changes[0]!.changes!, text.length).iterChangedRanges(() => stretches++);
    expect(stretches).toBeLessThanOrEqual(5);
    const grown = (line: number) => line * ('border'.length - 'bed'.length);
    expect(view.state.selection.main.head).toBe(cursor + grown(cursorLine + 1));
    const folds: [number, number][] = [];
    foldedRanges(view.state).between(0, view.state.doc.length, (from, to) => {
      folds.push([from, to]);
    });
    expect(folds).toEqual([[foldFrom + grown(31), foldTo + grown(34)]]);

    undo(view);
    expect(view.state.doc.toString()).toBe(text);
  });
});
