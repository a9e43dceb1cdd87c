import { describe, expect, it } from 'vitest';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { DocInput } from '@codemirror/language';
import { Text } from '@codemirror/state';
import type { PartialParse, Tree } from '@lezer/common';
import { ProgressParser } from './parseProgress';
import { treeNodes } from './testState';

/** The editor's kind of parser: Markdown with HTML parsed as an inner language, reporting its progress. */
const parser = new ProgressParser(markdown({ base: markdownLanguage }).language.parser);

const block = (n: number): string => `## Part ${n}\n\nText with <b>html ${n}</b>.\n\n<div>\n  block ${n}\n</div>\n\n- item\n  - [ ] task\n`;
const doc = Text.of(Array.from({ length: 400 }, (_, n) => block(n)).join('\n').split('\n'));

const finish = (parse: PartialParse): Tree => {
  for (;;) {
    const tree = parse.advance();
    if (tree) return tree;
  }
};

describe('a parse cut short', () => {
  it.each([5, 50, 500])('after %i steps reports how far the blocks got, and stopping there gives the tree of a parse stopped there', (steps) => {
    const parse = parser.startParse(new DocInput(doc));
    for (let i = 0; i < steps; i++) expect(parse.advance()).toBeNull();
    const pos = parse.parsedPos;
    expect(pos).toBeGreaterThan(0);
    expect(pos).toBeLessThan(doc.length);
    parse.stopAt(pos);
    const cut = finish(parse);
    const fresh = parser.startParse(new DocInput(doc));
    fresh.stopAt(pos);
    expect(treeNodes(cut)).toBe(treeNodes(finish(fresh)));
    expect(treeNodes(cut)).toContain('TagName');
  });

  // Once its walk for inner languages is done, the mixed parse itself reports the end of the text.
  it('reports no more of the blocks than where it was told to stop', () => {
    const parse = parser.startParse(new DocInput(doc));
    parse.stopAt(300);
    const reported = new Set<number>();
    while (!parse.advance()) reported.add(parse.parsedPos);
    expect([...reported].filter((pos) => pos > 300 && pos !== doc.length)).toEqual([]);
    expect([...reported].some((pos) => pos > 0 && pos <= 300)).toBe(true);
  });
});
