import { Text } from '@codemirror/state';
import type { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { buildFootnoteDecorations, footnoteDefinitions, footnoteRefsInLine, footnoteTooltipText, FootnoteRefWidget } from './footnotes';
import { stateWith } from './testState';

function shown(state: EditorState): string[] {
  const out: string[] = [];
  buildFootnoteDecorations(state, [{ from: 0, to: state.doc.length }]).between(0, state.doc.length, (from, to, d) => {
    const w = d.spec.widget;
    out.push(w instanceof FootnoteRefWidget ? `ref ${from}-${to} ${w.id}` : `line ${from} ${d.spec.class}`);
  });
  return out;
}

describe('footnote references', () => {
  it.each([
    ['see[^1] and [^a-b]', [[3, 7, '1'], [12, 18, 'a-b']]],
    ['[^n]: the note [^m]', [[15, 19, 'm']]],
    ['  [^n]: indented', [[2, 6, 'n']]],
    ['[^a b] and [^]', []],
  ])('%j', (line, expected) => {
    expect(footnoteRefsInLine(line).map((r) => [r.from, r.to, r.id])).toEqual(expected);
  });

  it('keeps the last definition of an id and trims it', () => {
    expect([...footnoteDefinitions(Text.of(['[^a]: one', '[^a]:  two ', '[^b]:'])).entries()]).toEqual([
      ['a', 'two'],
      ['b', ''],
    ]);
  });
});

describe('footnote decorations', () => {
  it('shows references as superscripts, keeps the definition label, and leaves code alone', () => {
    const doc = 'x[^1] y\n\n`[^2]`\n\n[^1]: note';
    expect(shown(stateWith(doc, [doc.length]))).toEqual(['ref 1-5 1', 'line 17 cm-md-footnote-def']);
  });
  it('shows the source of a reference the cursor touches', () => {
    expect(shown(stateWith('x[^1] y', [5]))).toEqual([]);
  });
});

describe('footnote tooltip', () => {
  useFreshStore();
  it.each([
    ['x[^a]\n\n[^a]: one\n[^a]: two', 2, 'two', false],
    ['x[^a]\n\n[^a]:', 2, 'No definition: [^a]', true],
  ])('%j at %i', (doc, pos, text, empty) => {
    expect(footnoteTooltipText(stateWith(doc, [0]), pos)).toMatchObject({ from: 1, to: 5, text, empty });
  });
  it.each([
    ['away from a reference', 'plain', 2],
    ['over a reference in inline code', 'x `[^a]` y\n\n[^a]: one', 4],
    ['over a reference in a fenced block', '```\n[^a]\n```\n\n[^a]: one', 5],
    ['over a reference in an indented block', '    see [^a]\n\n[^a]: one', 9],
  ])('gives nothing %s', (_, doc, pos) => {
    expect(footnoteTooltipText(stateWith(doc, [0]), pos)).toBeNull();
  });
});
