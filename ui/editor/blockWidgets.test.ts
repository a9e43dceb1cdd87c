import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import type { DecorationSet } from '@codemirror/view';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { CsvTableWidget, DiagramWidget, TableWidget } from './blockWidgetViews';
import { buildCodeBlockWidgets, buildTableWidgets, codeBlockWidgetField, tableWidgetField } from './blockWidgets';
import { markdownSyntax } from './markdownSyntax';
import { columnAlignment, readTable, splitTableRow } from './tableText';
import { fullyParsed, stateWith } from './testState';

function widgets(state: EditorState, set: DecorationSet): string[] {
  const out: string[] = [];
  set.between(0, state.doc.length, (from, to, d) => {
    const w = d.spec.widget as TableWidget | CsvTableWidget | DiagramWidget;
    out.push(`${w.constructor.name} ${from}-${to} ${JSON.stringify(w.source)}`);
  });
  return out;
}

/** Room for the long runs on a slow machine: the runs check results, never speed. */
const LONG_RUN = 300_000;
const table = '| a | b |\n|---|--:|\n| 1 | 2 |';

describe('table widgets', () => {
  it.each([
    ['cursor after the table', `${table}\n\nx`, [table.length + 2], [`TableWidget 0-${table.length} ${JSON.stringify(table)}`]],
    ['cursor at the start of the blank line after it', `${table}\n\nx`, [table.length + 1], [`TableWidget 0-${table.length} ${JSON.stringify(table)}`]],
    ['selection ending at its first character', `x\n${table}`, [[0, 2] as [number, number]], []],
    ['cursor inside', `${table}\n\nx`, [3], []],
  ])('%s', (_, doc, selection, expected) => {
    const state = stateWith(doc, selection);
    expect(widgets(state, buildTableWidgets(state))).toEqual(expected);
  });

  it('keeps the "> " of a table in a quote out of its source, but replaces the whole lines', () => {
    const doc = '> | a | b |\n> |---|---|\n> | 1 | 2 |\n\nx';
    const state = stateWith(doc, [doc.length]);
    expect(widgets(state, buildTableWidgets(state))).toEqual([`TableWidget 0-35 "| a | b |\\n|---|---|\\n| 1 | 2 |"`]);
  });

  it('renders a table far down a long document once the background parse reaches it', { timeout: LONG_RUN }, () => {
    const doc = `${'line\n\n'.repeat(40000)}${table}\n`;
    let state = EditorState.create({ doc, extensions: [markdownSyntax(), tableWidgetField] });
    expect(state.field(tableWidgetField).size).toBe(0);
    ensureSyntaxTree(state, doc.length, Infinity);
    state = state.update({}).state;
    expect(widgets(state, state.field(tableWidgetField))).toEqual([`TableWidget ${doc.length - table.length - 1}-${doc.length - 1} ${JSON.stringify(table)}`]);
  });
});

describe('code block widgets', () => {
  useFreshStore();
  it.each([
    ['```csv\na,b\n1,2\n```\n\nx', ['CsvTableWidget 0-18 "a,b\\n1,2"']],
    ['```CSV extra words\na\n```\n\nx', ['CsvTableWidget 0-24 "a"']],
    ['```Mermaid\ngraph TD\n```\n\nx', ['DiagramWidget 0-23 "graph TD"']],
    ['```mermaid\n```\n\nx', ['DiagramWidget 0-14 ""']],
    ['```\ngraph TD\n```\n\nx', []],
    ['```js\nx\n```\n\nx', []],
    ['```mindmap\n# a\n```\n\nx', ['MindMapBlockWidget 0-18 "# a"']],
    ['- item\n\n  ```csv\n  a,b\n  1,2\n  ```\n\nx', ['CsvTableWidget 8-34 "a,b\\n1,2"']],
    ['> ```mermaid\n> graph TD\n> A-->B\n> ```\n\nx', ['DiagramWidget 0-37 "graph TD\\nA-->B"']],
  ])('%j', (doc, expected) => {
    const state = stateWith(doc, [doc.length]);
    expect(widgets(state, buildCodeBlockWidgets(state))).toEqual(expected);
  });

  it('leaves a block the selection touches as source', () => {
    const doc = '```csv\na,b\n```\n\nx';
    const state = stateWith(doc, [8]);
    expect(widgets(state, buildCodeBlockWidgets(state))).toEqual([]);
  });
});

describe('blocks inside list items and quotes', () => {
  const csvInItem = '- ```csv\n  a,b\n  ```\n\nx';
  const diagramInQuote = 'x\n> ```mermaid\n> graph TD\n> ```\n\nx';
  const tableInItem = '- item\n\n  | a |\n  |---|\n  | 1 |\n\nx';
  // The widget covers its lines from the marker on, so a cursor anywhere on
  // them (where a click or an arrow key puts it) opens the block.
  it.each([
    ['csv, cursor before the list marker', csvInItem, 0, buildCodeBlockWidgets, true],
    ['csv, cursor at the end of the closing fence', csvInItem, 20, buildCodeBlockWidgets, true],
    ['csv, cursor on the blank line after it', csvInItem, 21, buildCodeBlockWidgets, false],
    ['diagram, cursor before the quote marker of its first line', diagramInQuote, 2, buildCodeBlockWidgets, true],
    ['diagram, cursor before the quote marker of its middle line', diagramInQuote, 15, buildCodeBlockWidgets, true],
    ['diagram, cursor at the end of the line above it', diagramInQuote, 1, buildCodeBlockWidgets, false],
    ['table, cursor before its indentation', tableInItem, 8, buildTableWidgets, true],
    ['table, cursor at the end of its last row', tableInItem, 31, buildTableWidgets, true],
    ['table, cursor on the blank line after it', tableInItem, 32, buildTableWidgets, false],
  ])('%s', (_, doc, cursor, build, opened) => {
    const state = stateWith(doc, [cursor]);
    expect(widgets(state, build(state))).toHaveLength(opened ? 0 : 1);
  });
});

/** A small deterministic generator, so a failing run repeats. */
function random(seed: number): () => number {
  return () => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x80000000;
  };
}

/**
 * Puts the parser on a clock that moves `ms` at every reading, so its time
 * budget per transaction runs out after a number of steps the test chooses:
 * the parse stops at the same place however busy the machine is. 0 never runs out.
 */
function stepClock(): (ms: number) => void {
  let now = 0;
  let step = 0;
  vi.spyOn(Date, 'now').mockImplementation(() => (now += step));
  return (ms) => {
    step = ms;
  };
}

describe('widgets kept up to date across edits', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  const fields = [
    ['tables', tableWidgetField, buildTableWidgets],
    ['code blocks', codeBlockWidgetField, buildCodeBlockWidgets],
  ] as const;

  /** The fields of `state` against a full rebuild, both read from the whole parse. */
  function expectRebuilt(state: EditorState, context: string): EditorState {
    const done = fullyParsed(state);
    for (const [name, field, build] of fields) {
      expect(widgets(done, done.field(field)), `${name}, ${context}`).toEqual(widgets(done, build(done)));
    }
    return done;
  }

  it.each([
    ['a line start that cuts a quote draws the diagram above it', '> ```mermaid\n> graph TD\n> ```\n\nend', 15, { from: 13, insert: '|' }, 13, 'DiagramWidget 0-12 ""'],
    ['an outdented line that ends a list item draws the csv block above it', '- ```csv\n  a,b\n  ```\n\nend', 12, { from: 9, to: 11 }, 9, 'CsvTableWidget 0-8 ""'],
    ['a line start that cuts a quote draws the table above it', '> | a |\n> |---|\n> | 1 |\n\nend', 20, { from: 16, insert: '\n' }, 16, 'TableWidget 0-15 "| a |\\n|---|"'],
  ])('%s', (_, doc, cursor, change, after, expected) => {
    const state = stateWith(doc, [cursor], [tableWidgetField, codeBlockWidgetField]).update({ changes: change, selection: { anchor: after } }).state;
    const done = expectRebuilt(state, JSON.stringify(state.doc.toString()));
    expect([...widgets(done, buildTableWidgets(done)), ...widgets(done, buildCodeBlockWidgets(done))]).toContain(expected);
  });

  const pieces = ['|', '---', '```', '```csv', '```mermaid', '> ', '>', '- ', '1. ', '\n', '\n\n', '\n> ', 'a', ' | b', '| x |\n', '~~~', '  ', '    '];
  const start = ['# Title', table, '', 'para', '', '```csv', 'a,b', '```', '', '- item', '', `  ${table.replaceAll('\n', '\n  ')}`, '', '> ```mermaid', '> graph TD', '> ```', '', '- ```csv', '  a', '  ```', '', 'end'].join('\n');

  // Each transaction parses for a random number of clock steps; between
  // transactions the parse is left where it stopped, moved on part of the
  // way, or finished, as the editor's background parse would.
  it('match a full rebuild after every random edit, cursor move and parse step', { timeout: LONG_RUN }, () => {
    const clock = stepClock();
    for (let seed = 1; seed <= 60; seed++) {
      const next = random(seed);
      let state = stateWith(start, [0], [tableWidgetField, codeBlockWidgetField]);
      for (let step = 0; step < 40; step++) {
        const len = state.doc.length;
        const pos = Math.floor(next() * (len + 1));
        // Line starts often: a container's next line decides where it ends.
        const at = next() < 0.5 ? state.doc.lineAt(pos).from : pos;
        clock([0, 1, 3, 25][Math.floor(next() * 4)]!);
        const kind = next();
        const changes = state.changes(
          kind < 0.3 ? [] : kind < 0.65 ? { from: at, insert: pieces[Math.floor(next() * pieces.length)]! } : { from: at, to: Math.min(len, at + 1 + Math.floor(next() * 12)) },
        );
        // The cursor goes to the edit, anywhere, or stays where it was.
        const where = next();
        const selection = where < 0.4 ? { anchor: changes.mapPos(at) } : where < 0.8 ? { anchor: Math.floor(next() * (changes.newLength + 1)) } : undefined;
        state = state.update({ changes, selection }).state;
        clock(0);
        const context = `seed ${seed}, step ${step}: ${JSON.stringify(state.doc.toString())}`;
        const parse = next();
        if (parse < 0.3) {
          ensureSyntaxTree(state, Math.floor(next() * state.doc.length), Infinity);
          state = state.update({}).state;
        } else if (parse < 0.7) {
          state = expectRebuilt(state, context);
        }
      }
      expectRebuilt(state, `seed ${seed}, end`);
    }
  });
});

describe('table text', () => {
  it.each([
    ['| a | b |', ['a', 'b']],
    ['a | b', ['a', 'b']],
    ['| a \\| b | c |', ['a | b', 'c']],
    ['| a | b \\|', ['a', 'b |']],
    ['| x\\y |', ['x\\y']],
  ])('splitTableRow(%j)', (line, cells) => {
    expect(splitTableRow(line)).toEqual(cells);
  });

  it.each([
    [':---', 'left'],
    [':---:', 'center'],
    ['---:', 'right'],
    ['---', null],
  ])('columnAlignment(%j)', (cell, align) => {
    expect(columnAlignment(cell)).toBe(align);
  });

  it('pads short rows and cuts long ones to the header', () => {
    expect(readTable('|a|b|\n|:-|-:|\n|1|\n|1|2|3|')).toEqual({
      head: ['a', 'b'],
      align: ['left', 'right'],
      rows: [
        ['1', ''],
        ['1', '2'],
      ],
    });
    expect(readTable('| only |')).toBeNull();
  });
});
