import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import type { DecorationSet } from '@codemirror/view';
import { describe, expect, it } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { CsvTableWidget, DiagramWidget, TableWidget } from './blockWidgetViews';
import { buildCodeBlockWidgets, buildTableWidgets, codeBlockWidgetField, tableWidgetField } from './blockWidgets';
import { markdownSyntax } from './markdownSyntax';
import { columnAlignment, readTable, splitTableRow } from './tableText';
import { stateWith } from './testState';

function widgets(state: EditorState, set: DecorationSet): string[] {
  const out: string[] = [];
  set.between(0, state.doc.length, (from, to, d) => {
    const w = d.spec.widget as TableWidget | CsvTableWidget | DiagramWidget;
    out.push(`${w.constructor.name} ${from}-${to} ${JSON.stringify(w.source)}`);
  });
  return out;
}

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

  it('renders a table far down a long document once the background parse reaches it', () => {
    const doc = `${'line\n\n'.repeat(40000)}${table}\n`;
    let state = EditorState.create({ doc, extensions: [markdownSyntax(), tableWidgetField] });
    expect(state.field(tableWidgetField).size).toBe(0);
    ensureSyntaxTree(state, doc.length, 10000);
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

/** A small deterministic generator, so a failing run repeats. */
function random(seed: number): () => number {
  return () => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x80000000;
  };
}

describe('widgets kept up to date across edits', () => {
  const pieces = ['|', '---', '```', '```csv', '```mermaid', '> ', '- ', '\n', '\n\n', 'a', ' | b', '~~~', '  '];
  const start = ['# Title', table, '', 'para', '', '```csv', 'a,b', '```', '', '- item', '', `  ${table.replaceAll('\n', '\n  ')}`, '', '> ```mermaid', '> graph TD', '> ```', '', 'end'].join('\n');

  it('match a full rebuild after every random edit and cursor move', () => {
    for (let seed = 1; seed <= 40; seed++) {
      const next = random(seed);
      let state = stateWith(start, [0], [tableWidgetField, codeBlockWidgetField]);
      for (let step = 0; step < 40; step++) {
        const len = state.doc.length;
        const at = Math.floor(next() * (len + 1));
        const tr =
          next() < 0.3
            ? state.update({ selection: { anchor: at } })
            : next() < 0.7
              ? state.update({ changes: { from: at, insert: pieces[Math.floor(next() * pieces.length)]! }, selection: { anchor: at } })
              : state.update({ changes: { from: at, to: Math.min(len, at + 1 + Math.floor(next() * 12)) } });
        state = tr.state;
        const context = `seed ${seed}, step ${step}: ${JSON.stringify(state.doc.toString())}`;
        expect(widgets(state, state.field(tableWidgetField)), context).toEqual(widgets(state, buildTableWidgets(state)));
        expect(widgets(state, state.field(codeBlockWidgetField)), context).toEqual(widgets(state, buildCodeBlockWidgets(state)));
      }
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
