import type { EditorState, TransactionSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { markdownToMindTree, type MindNode } from '../document';
import {
  codeBlockSpec,
  dividerSpec,
  headingLevelSpec,
  linePrefixSpec,
  linesTouchedBySelection,
  tableSpec,
  toggleWrapSpec,
  wrapSelectionSpec,
} from './formatting';
import { linkMarkupSpec } from './linkCommands';
import { editorMarkdownParser } from './markdownSyntax';
import { markedState, markedText } from './testState';

const table = (s: EditorState): TransactionSpec => tableSpec(s, 'Header', 'Cell');

/** The text after `spec`, with the selection marked. */
function after(state: EditorState, spec: TransactionSpec | null): string | null {
  return spec ? markedText(state.update(spec).state) : null;
}

describe('formatting commands', () => {
  it.each<[string, string, (s: EditorState) => TransactionSpec | null, string | null]>([
    ['bold with nothing selected', 'a|b', (s) => toggleWrapSpec(s, '**'), 'a**|**b'],
    ['bold on a selected word', 'a «word» b', (s) => toggleWrapSpec(s, '**'), 'a **«word»** b'],
    ['bold again takes the markers away', 'a **«word»** b', (s) => toggleWrapSpec(s, '**'), 'a «word» b'],
    ['bold on a bold word with its markers', '«**w**»', (s) => toggleWrapSpec(s, '**'), '**«**w**»**'],
    ['italic inside bold removes one "*" a side', '**«w»**', (s) => toggleWrapSpec(s, '*'), '*«w»*'],
    ['inline code at the text start', '«x»', (s) => toggleWrapSpec(s, '`'), '`«x»`'],
    ['"=" with a cursor types as usual', 'a|', (s) => wrapSelectionSpec(s, '='), null],
    ['"=" around a word keeps it selected', '«w»', (s) => wrapSelectionSpec(s, '='), '=«w»='],
    ['a second "=" makes a highlight', '=«w»=', (s) => wrapSelectionSpec(s, '='), '==«w»=='],
    ['"=" leaves empty ranges alone', '«w» |x', (s) => wrapSelectionSpec(s, '='), '=«w»= |x'],
    ['two cursors with heading 2', 'a|\nb|', (s) => headingLevelSpec(s, 2), '## a|\n## b|'],
    ['body text on "### Title"', '### Title|', (s) => headingLevelSpec(s, 0), 'Title|'],
    ['heading 1 on "### Title"', '### Title|', (s) => headingLevelSpec(s, 1), '# Title|'],
    ['heading 2 on "#tag"', '#tag|', (s) => headingLevelSpec(s, 2), '## #tag|'],
    ['seven "#" are no marker', '####### x|', (s) => headingLevelSpec(s, 1), '# ####### x|'],
    ['numbers to the start of line 3', 'o«ne\ntwo\n»three', (s) => linePrefixSpec(s, 'ordered'), '1. o«ne\n2. two\n»3. three'],
    ['quote on an indented task', '  - [x] done|', (s) => linePrefixSpec(s, 'quote'), '  > done|'],
    ['task on a bullet', '- a|', (s) => linePrefixSpec(s, 'task'), '- [ ] a|'],
    ['bullet on a task of another state', '- [/] a|', (s) => linePrefixSpec(s, 'bullet'), '- a|'],
    ['renumbered', '7. x|', (s) => linePrefixSpec(s, 'ordered'), '1. x|'],
    ['an unknown marker stays', '1) x|', (s) => linePrefixSpec(s, 'bullet'), '- 1) x|'],
    ['code block around a selection', 'a «b» c', codeBlockSpec, 'a \n```|\nb\n```\n c'],
    ['code block on an empty line', '|', codeBlockSpec, '```|\n\n```\n'],
    ['table in the middle of a line', 'ab|cd', table, 'ab\n\n| |Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n\ncd'],
    ['table on an empty line under text', 'x\n|', table, 'x\n\n| |Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n'],
    ['table on an empty line above text', '|\npara', table, '| |Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n\npara'],
    ['table at the start of a line of text', 'a\n\n|para', table, 'a\n\n\n| |Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n\npara'],
    ['table over selected text', 'a «b» c', table, 'a \n\n| |Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n\n c'],
    ['table at the end of a line', 'ab|\ncd', table, 'ab\n\n| |Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n\ncd'],
    ['divider at the end of a line of text', 'text|', dividerSpec, 'text\n\n---\n|'],
    ['divider on an empty line under text', 'text\n|', dividerSpec, 'text\n\n---\n|'],
    ['divider on an empty line under a blank one', 'text\n\n|', dividerSpec, 'text\n\n---\n|'],
    ['divider at the start of a line', 'a\n|b', dividerSpec, 'a\n\n---\n|b'],
    ['divider in an empty text', '|', dividerSpec, '---\n|'],
    ['link with a word and a URL', '«word»', (s) => linkMarkupSpec(s, false, 'https://x.io', 'link'), '[word](https://x.io)|'],
    ['link with a word and no URL', '«word»', (s) => linkMarkupSpec(s, false, null, 'link'), '[word](«url»)'],
    ['link with a URL and nothing selected', '|', (s) => linkMarkupSpec(s, false, 'www.x.io', 'link'), '[«link»](www.x.io)'],
    ['image with nothing selected and no URL', '|', (s) => linkMarkupSpec(s, true, null, 'link'), '![alt](«url»)'],
  ])('%s', (_name, text, spec, expected) => {
    const state = markedState(text);
    expect(after(state, spec(state))).toBe(expected);
  });

  it('changes every line of two cursors in one transaction', () => {
    const state = markedState('a|\nb|');
    expect(state.update(headingLevelSpec(state, 2)).changes.empty).toBe(false);
  });

  it.each<[string, number[]]>([
    ['o«ne\ntwo\n»three', [1, 2, 3]],
    ['a|\nb\nc|', [1, 3]],
    ['«a\n»b', [1, 2]],
    ['«a»\nb', [1]],
  ])('lines touched by %j', (text, lines) => {
    expect(linesTouchedBySelection(markedState(text)).map((l) => l.number)).toEqual(lines);
  });

  it.each<[string, string]>([
    ['text|', 'text\n---\n'],
    ['- a\n\ntext\n|', '- a\n\ntext\n---\n'],
  ])('a divider under text in %j leaves a paragraph, not a heading, in the map', (text, unmended) => {
    const state = markedState(text);
    const body = state.update(dividerSpec(state)).state.doc.toString();
    const headings = (doc: string): number => {
      let count = 0;
      const walk = (node: MindNode): void => {
        if (node.metadata?.kind === 'heading') count++;
        node.children.forEach(walk);
      };
      walk(markdownToMindTree(doc).nodeData);
      return count;
    };
    expect(headings(body)).toBe(0);
    expect(markdownToMindTree(body).nodeData.metadata?.content ?? '').toContain('text');
    expect(headings(unmended)).toBe(1);
  });

  it.each<[string, string[], string]>([
    ['abc| def ghi', ['abc', 'def ghi'], 'abc\n| H 1 | H 2 |\n| --- | --- |\n| C | C |\n def ghi'],
    ['|para', ['para'], '\n| H 1 | H 2 |\n| --- | --- |\n| C | C |\npara'],
    ['a «b» c', ['a', 'c'], 'a \n| H 1 | H 2 |\n| --- | --- |\n| C | C |\n c'],
  ])('a table put into %j has three rows and leaves %j paragraphs', (text, paragraphs, unmended) => {
    const blocks = (doc: string): string[] => {
      const found: string[] = [];
      editorMarkdownParser.parse(doc).iterate({
        enter: (node) => {
          if (node.name === 'Document') return true;
          found.push(`${node.name}: ${doc.slice(node.from, node.to).trim()}`);
          return false;
        },
      });
      return found.sort();
    };
    const state = markedState(text);
    const doc = state.update(tableSpec(state, 'H', 'C')).state.doc.toString();
    const expected = [...paragraphs.map((t) => `Paragraph: ${t}`), 'Table: | H 1 | H 2 |\n| --- | --- |\n| C | C |'].sort();
    expect(blocks(doc)).toEqual(expected);
    expect(blocks(unmended)).not.toEqual(expected);
  });
});
