import type { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { AnchorRefWidget, definedAnchorIds, anchorExtension, anchorTooltipText, buildAnchorDecorations, findAnchoredLine } from './anchors';
import { stateWith } from './testState';

function shown(state: EditorState): string[] {
  const out: string[] = [];
  buildAnchorDecorations(state, [{ from: 0, to: state.doc.length }]).between(0, state.doc.length, (from, to, d) => {
    const w = d.spec.widget;
    out.push(w instanceof AnchorRefWidget ? `ref ${from}-${to} ${w.id} "${w.label}" ${w.known}` : `mark ${from}-${to}`);
  });
  return out;
}

const doc = 'Intro ^abc\nsee [[#^abc|there]] and [[^zzz]]\nagain ^abc\n^empty';

describe('anchor decorations', () => {
  it('marks definitions and draws references as chips, known or not', () => {
    expect(shown(stateWith(doc, [0]))).toEqual([
      'mark 6-10',
      'ref 15-30 abc "there" true',
      'ref 35-43 zzz "zzz" false',
      'mark 50-54',
      'mark 55-61',
    ]);
  });
  it('shows the source of a reference the selection touches', () => {
    expect(shown(stateWith(doc, [20])).filter((d) => d.startsWith('ref'))).toEqual(['ref 35-43 zzz "zzz" false']);
  });
  it('does not take a definition followed by text', () => {
    expect(shown(stateWith('a ^x more', [0]))).toEqual([]);
  });
});

describe('defined anchors across edits', () => {
  const start = 'a ^x\nb ^x\nc ^y';
  it.each([
    ['the first of two definitions deleted', [{ from: 0, to: 5 }], { x: true, y: true }],
    ['both definitions deleted at once', [{ from: 0, to: 10 }], { x: false, y: true }],
    ['two edits on one line renaming an id', [{ from: 13, to: 14, insert: 'z' }, { from: 10, to: 11, insert: 'C' }], { y: false, z: true }],
    ['a definition typed onto a line', [{ from: 4, insert: ' ^w' }], { w: true, x: true }],
    ['a line break splitting a definition off', [{ from: 2, insert: '\n' }], { x: true }],
    ['a caret removed', [{ from: 12, to: 13 }, { from: 2, to: 3 }], { x: true, y: false }],
  ])('%s', (_, changes, expected) => {
    const state = stateWith(start, [0], [anchorExtension]).update({ changes }).state;
    for (const [id, defined] of Object.entries(expected)) {
      expect(definedAnchorIds(state).has(id), id).toBe(defined);
      expect(definedAnchorIds(stateWith(state.doc.toString(), [0])).has(id), `${id} counted afresh`).toBe(defined);
    }
  });
});

describe('anchored lines and tooltips', () => {
  useFreshStore();
  it('finds the first line of an id', () => {
    expect(findAnchoredLine(stateWith(doc, [0]), 'abc')?.number).toBe(1);
    expect(findAnchoredLine(stateWith(doc, [0]), 'nope')).toBeNull();
  });
  it.each([
    [20, 'Intro', false],
    [36, 'No line is anchored as ^zzz', true],
  ])('at %i: %j', (pos, text, empty) => {
    expect(anchorTooltipText(stateWith(doc, [0]), pos)).toMatchObject({ text, empty });
  });
  it('names an empty anchored line', () => {
    expect(anchorTooltipText(stateWith('^e\n[[^e]]', [0]), 5)).toMatchObject({ text: '(empty line)', empty: false });
  });
});
