import { EditorSelection, EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { effectiveListIndent } from '../app/settings';
import { markdownToMindTree, type MindNode } from '../document';
import { indentListSpec, indentWidth, listItemTextRange, outdentListSpec } from './listIndent';

/** A state of `lines` with the cursor (or a selection [from line, to line]) on 1-based lines. */
function stateAt(lines: string[], cursor: number | [number, number]): EditorState {
  const doc = EditorState.create({ doc: lines.join('\n') }).doc;
  const [a, b] = typeof cursor === 'number' ? [cursor, cursor] : cursor;
  return EditorState.create({
    doc,
    selection: EditorSelection.range(doc.line(a).from + 2, doc.line(b).from + 2),
  });
}

const run = (spec: ReturnType<typeof indentListSpec>, state: EditorState): string | null =>
  spec && state.update(spec).state.doc.toString();

const topics = (node: MindNode): unknown => (node.children.length ? [node.topic, node.children.map(topics)] : node.topic);

describe('Tab on list items', () => {
  it.each([2, 4, 8])('with the setting at %i the item becomes its sibling’s child', (setting) => {
    const indent = effectiveListIndent(setting);
    const state = stateAt(['- a', '- b', '  - c', '', '  more', '- d'], 2);
    const text = run(indentListSpec(state, indent), state)!;
    const pad = ' '.repeat(indent);
    expect(text).toBe(['- a', `${pad}- b`, `${pad}  - c`, '', `${pad}  more`, '- d'].join('\n'));
    expect(markdownToMindTree(text).nodeData.children.map(topics)).toEqual([['a', [['b', ['c']]]], 'd']);
  });

  it.each<[string, string[], number | [number, number], string[] | null]>([
    ['the first item of a list', ['- a', '- b'], 1, null],
    ['a line outside any list', ['text', '- a'], 1, null],
    ['a selection from the first item into the second', ['- a', '- b'], [1, 2], null],
    ['a selection over the second and third items', ['- a', '- b', '  - x', '- c'], [2, 4], ['- a', '    - b', '      - x', '    - c']],
    ['a nested item under its sibling', ['- a', '    - b', '    - c'], 3, ['- a', '    - b', '        - c']],
    ['an item whose sibling is behind a wider line', ['1. a', '    text', '2. b'], 3, ['1. a', '    text', '    2. b']],
  ])('%s', (_name, lines, cursor, expected) => {
    const state = stateAt(lines, cursor);
    expect(run(indentListSpec(state, 4), state)).toBe(expected && expected.join('\n'));
  });

  it('makes one transaction marked as an indent', () => {
    const state = stateAt(['- a', '- b'], 2);
    const tr = state.update(indentListSpec(state, 4)!);
    expect(tr.isUserEvent('input.indent')).toBe(true);
  });
});

describe('Shift-Tab on list items', () => {
  it.each<[string, string[], number, number, string[] | null]>([
    ['an item without indentation', ['- a', '- b'], 2, 4, null],
    ['one tab', ['- a', '\t- b'], 2, 4, ['- a', '- b']],
    ['three spaces with the indent at 4', ['- a', '   - b'], 2, 4, ['- a', '- b']],
    ['five spaces with the indent at 2, nested lines too', ['- a', '     - b', '       - c'], 2, 2, ['- a', '   - b', '     - c']],
    ['a line outside any list', ['  text'], 1, 4, null],
  ])('%s', (_name, lines, cursor, indent, expected) => {
    const state = stateAt(lines, cursor);
    const spec = outdentListSpec(state, indent);
    expect(run(spec, state)).toBe(expected && expected.join('\n'));
    if (spec) expect(state.update(spec).isUserEvent('delete.dedent')).toBe(true);
  });
});

describe('list helpers', () => {
  it.each<[string, number, number]>([
    ['    x', 4, 4],
    ['\t x', 3, 4],
    ['x', 4, 0],
  ])('width of %j at indent %i is %i', (text, indent, width) => {
    expect(indentWidth(text, indent)).toBe(width);
  });

  it.each<[string, string | null]>([
    ['- [x] done', 'done'],
    ['  12. twelve', 'twelve'],
    ['* plain', 'plain'],
    ['- ', null],
    ['- [ ] ', null],
    ['text', null],
  ])('a triple click on %j selects %j', (line, expected) => {
    const state = EditorState.create({ doc: line });
    const range = listItemTextRange(state, 1);
    expect(range && state.doc.sliceString(range.from, range.to)).toBe(expected);
  });
});
