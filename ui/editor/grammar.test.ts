import { GFM, parser as baseParser } from '@lezer/markdown';
import { describe, expect, it } from 'vitest';
import { quilloraGrammar } from './grammar';

const parser = baseParser.configure([GFM, ...quilloraGrammar]);
const gfmOnly = baseParser.configure([GFM]);

/** Every node named in `names`, as "Name from-to". */
function nodes(text: string, names: string[], using = parser): string[] {
  const found: string[] = [];
  using.parse(text).iterate({
    enter: (n) => {
      if (names.includes(n.name)) found.push(`${n.name} ${n.from}-${n.to}`);
    },
  });
  return found;
}

describe('Highlight', () => {
  it.each([
    ['==word==', ['Highlight 0-8', 'HighlightMark 0-2', 'HighlightMark 6-8']],
    ['== word ==', []],
    ['ab==cd==ef', ['Highlight 2-8', 'HighlightMark 2-4', 'HighlightMark 6-8']],
    ['====word==', ['Highlight 2-10', 'HighlightMark 2-4', 'HighlightMark 8-10']],
    ['===word==', ['Highlight 1-9', 'HighlightMark 1-3', 'HighlightMark 7-9']],
    ['a == b', []],
  ])('%j', (text, expected) => {
    expect(nodes(text, ['Highlight', 'HighlightMark'])).toEqual(expected);
  });

  it('nests emphasis inside', () => {
    expect(nodes('==a *b* c==', ['Highlight', 'Emphasis'])).toEqual(['Highlight 0-11', 'Emphasis 4-7']);
  });
});

describe('FileLinkWithSpaces', () => {
  const link = ['Link', 'LinkMark', 'URL', 'Emphasis'];
  it('takes a relative path with a slash and a space', () => {
    expect(nodes('[n](docs/My Notes.md)', link)).toEqual([
      'Link 0-21',
      'LinkMark 0-1',
      'LinkMark 2-3',
      'LinkMark 3-4',
      'URL 4-20',
      'LinkMark 20-21',
    ]);
  });
  it('takes a Windows path by its drive letter and keeps emphasis in the label plain', () => {
    expect(nodes('[*a*](C:\\My Files\\x.md)', link)).toEqual([
      'Link 0-23',
      'LinkMark 0-1',
      'LinkMark 4-5',
      'LinkMark 5-6',
      'URL 6-22',
      'LinkMark 22-23',
    ]);
  });
  it.each([
    ['[n](My Notes.md)'],
    ['[n](docs/a b.md "title")'],
    ['[n](<docs/a b.md>)'],
    ['![n](docs/a b.md)'],
  ])('leaves %j to the standard parser', (text) => {
    expect(nodes(text, link)).toEqual(nodes(text, link, gfmOnly));
  });

  it('does not take a label that holds another "[" (only the inner bracket starts a link)', () => {
    expect(nodes('[a[b](docs/a b.md)', ['Link'])).toEqual(['Link 2-18']);
  });
});

describe('ExtendedTaskList', () => {
  it.each([
    ['- [-] gone', ['Task 2-10', 'TaskMarker 2-5']],
    ['- [/] going', ['Task 2-11', 'TaskMarker 2-5']],
    ['- [?] maybe', ['Task 2-11', 'TaskMarker 2-5']],
    ['- [!] now\n  more', ['Task 2-16', 'TaskMarker 2-5']],
    ['- [x] done', ['Task 2-10', 'TaskMarker 2-5']],
    ['- [-]', []],
    ['[-] not an item', []],
    ['- [~] other', []],
  ])('%j', (text, expected) => {
    expect(nodes(text, ['Task', 'TaskMarker'])).toEqual(expected);
  });
});
