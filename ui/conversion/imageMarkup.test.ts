import { describe, expect, it } from 'vitest';
import { collectImages } from './collectImages';
import { escapeImageAlt, imageDestination } from './imageMarkup';
import { parseMarkdown } from './markdownText';

describe('imageDestination', () => {
  it.each([
    ['a plain URL', 'a.png', null, 'a.png'],
    ['white space brackets', 'my pic.png', null, '<my pic.png>'],
    ['a "<" brackets and is escaped', 'a<b.png', null, '<a\\<b.png>'],
    ['">" in brackets is escaped', 'a b>.png', null, '<a b\\>.png>'],
    ['an unbalanced ")" brackets', 'a).png', null, '<a).png>'],
    ['an unbalanced "(" brackets', 'a(.png', null, '<a(.png>'],
    ['balanced parentheses stay bare', 'a(1).png', null, 'a(1).png'],
    ['a backslash is escaped', 'C:\\x\\a.png', null, 'C:\\\\x\\\\a.png'],
    ['a reference-like text keeps its "&"', 'a&amp;b.png', null, 'a\\&amp;b.png'],
    ['an empty title is left out', 'a.png', '', 'a.png'],
    ['a title with quotes', 'a.png', 'say "hi"', 'a.png "say \\"hi\\""'],
    ['a title ending in a backslash', 'a.png', 'x\\', 'a.png "x\\\\"'],
  ])('%s', (_name, url, title, expected) => {
    expect(imageDestination(url, title)).toBe(expected);
  });

  it.each([
    ['a b.png', null, 'plain'],
    ['a<b>c d.png', 'q"t', 'a [b] c'],
    ['((a).png', '&copy;', 'x\\y'],
    ['/f o/a).png', 'x\\', ']['],
    ['a\\)b.png', null, '\\['],
  ])('"%s" with title %s and alt "%s" reads back unchanged', (url, title, alt) => {
    const text = `![${escapeImageAlt(alt)}](${imageDestination(url, title)})`;
    expect(collectImages(parseMarkdown(text), text)).toMatchObject([{ from: 0, to: text.length, alt, url, title }]);
  });

  it.each([
    ['a|b.png', null, 'plain'],
    ['a b|c.png', 't|u', 'x|y'],
    ['a.png', null, '|'],
  ])('"%s" with title %s and alt "%s" stays one cell of a table row', (url, title, alt) => {
    const image = `![${escapeImageAlt(alt)}](${imageDestination(url, title)})`;
    const text = `| h | i |\n|---|---|\n| ${image} | after |\n`;
    const cells: string[] = [];
    parseMarkdown(text).iterate({ enter: (node) => void (node.name === 'TableCell' && cells.push(text.slice(node.from, node.to))) });
    expect(cells).toEqual(['h', 'i', image, 'after']);
    expect(collectImages(parseMarkdown(text), text)).toMatchObject([{ alt, url, title }]);
  });
});
