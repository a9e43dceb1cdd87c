import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { foldRangeForLine, lineFolds } from './foldRanges';

/** The hidden text of line `lineNo`'s fold, or null when it does not fold. */
function hidden(lines: string[], lineNo: number): string | null {
  const state = EditorState.create({ doc: lines.join('\n') });
  const range = foldRangeForLine(state, lineNo);
  return range && state.doc.sliceString(range.from, range.to);
}

const CASES: [string, string[], number, string | null][] = [
    ['a heading folds up to the next heading of its level', ['# A', 'text', '# B', 'more'], 1, '\ntext'],
    ['a level-2 section keeps its level-3 subsections', ['## A', 'x', '### a1', 'y', '## B'], 1, '\nx\n### a1\ny'],
    ['a level-2 section stops at a level-1 heading', ['## A', 'x', '# B'], 1, '\nx'],
    ['blank lines before the next heading stay visible', ['## A', 'x', '', '', '## B'], 1, '\nx'],
    ['the last section runs to the end of the text', ['# A', 'x', '', 'y', ''], 1, '\nx\n\ny'],
    ['a heading followed only by blank lines', ['# A', '', '  '], 1, null],
    ['a heading followed directly by one of its level', ['## A', '## B', 'x'], 1, null],
    ['"#" without a space is no heading', ['#tag', 'x'], 1, null],
    ['a heading indented by a space', [' # A', 'x'], 1, null],
    ['a setext heading', ['Title', '===', 'x'], 1, null],
    ['a "# x" line inside fenced code still folds', ['```', '# x', 'y', '```'], 2, '\ny\n```'],
    ['an item with a nested item folds over its block', ['- a', '  - b', '', '    c', '- d'], 1, '\n  - b\n\n    c'],
    ['blank lines after the block are dropped', ['- a', '  - b', '', '', 'z'], 1, '\n  - b'],
    ['an item with continuation text only', ['- a', '  more', '- b'], 1, null],
    ['a nested item without children', ['- a', '  - b', '- c'], 2, null],
    ['a numbered item with nested items', ['1. a', '   1) b', '2. c'], 1, '\n   1) b'],
    ['plain text', ['text', '  - b'], 1, null],
    ['a line past the end', ['# A', 'x'], 3, null],
    ['line zero', ['# A', 'x'], 0, null],
    ['an item whose continuation comes before its nested item', ['- a', '  more', '', '  - b'], 1, '\n  more\n\n  - b'],
    ['a heading whose deeper heading comes first', ['# A', '', '## a', '# B'], 1, '\n\n## a'],
];

describe('foldRangeForLine', () => {
  it.each(CASES)('%s', (_name, lines, lineNo, expected) => {
    expect(hidden(lines, lineNo)).toBe(expected);
  });

  it('starts at the end of the folding line and ends at the end of the last hidden line', () => {
    const state = EditorState.create({ doc: '# A\nbody\n# B' });
    expect(foldRangeForLine(state, 1)).toEqual({ from: 3, to: 8 });
  });
});

describe('lineFolds', () => {
  it.each(CASES)('agrees with the fold range: %s', (_name, lines, lineNo, expected) => {
    expect(lineFolds(EditorState.create({ doc: lines.join('\n') }), lineNo)).toBe(expected !== null);
  });
});
