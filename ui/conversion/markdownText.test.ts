import { describe, expect, it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { applyEdits, decodeMarkdownString, parseMarkdown, parseMarkdownBlocks } from './markdownText';

describe('decodeMarkdownString', () => {
  it.each([
    ['escaped punctuation', 'a\\)b\\\\c\\q', 'a)b\\c\\q'],
    ['named, decimal and hex references', '&amp;&copy;&#35;&#x41;', '&©#A'],
    ['an unknown name and a zero code stay safe', '&nosuch; &#0;', '&nosuch; \uFFFD'],
  ])('%s', (_name, text, decoded) => {
    expect(decodeMarkdownString(text)).toBe(decoded);
  });
});

describe('applyEdits', () => {
  it('replaces ranges of the original text in any order, leaving out an edit inside another', () => {
    const edits = [
      { from: 6, to: 7, insert: 'C' },
      { from: 0, to: 5, insert: 'outer' },
      { from: 1, to: 2, insert: 'inner' },
    ];
    expect(applyEdits('aaaaa b c', edits)).toBe('outer C c');
  });
});

describe('parseMarkdownBlocks', () => {
  it('finds the same blocks as the full parse', () => {
    const text = `${generateOutline(200)}\n\n\`\`\`mermaid\nA\n\`\`\`\n> quote *x*\n\n| a | b |\n|---|---|\n| 1 | 2 |\n`;
    const blocks = (tree: ReturnType<typeof parseMarkdown>): string[] => {
      const out: string[] = [];
      for (let node = tree.topNode.firstChild; node; node = node.nextSibling) out.push(`${node.name}@${node.from}-${node.to}`);
      return out;
    };
    expect(blocks(parseMarkdownBlocks(text))).toEqual(blocks(parseMarkdown(text)));
    expect(parseMarkdownBlocks('*a* [b](c)').toString()).toBe('Document(Paragraph)');
  });
});
