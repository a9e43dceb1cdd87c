import { GFM, parser as baseParser } from '@lezer/markdown';
import { describe, expect, it } from 'vitest';
import { quilloraGrammar } from './grammar';
import { LONG_LINE_CHARS, LongLines } from './longLines';

const parser = baseParser.configure([GFM, ...quilloraGrammar, LongLines]);

/** The names of the nodes of `text`, in document order, without the document. */
function names(text: string): string[] {
  const found: string[] = [];
  parser.parse(text).iterate({ enter: (n) => void (n.name !== 'Document' && found.push(n.name)) });
  return found;
}

describe('LongLines', () => {
  const long = 'x'.repeat(LONG_LINE_CHARS);
  it.each([
    ['a long line is one plain paragraph', `**b** ${long}`, ['Paragraph']],
    ['a long list item keeps its list', `- **b** ${long}`, ['BulletList', 'ListItem', 'ListMark', 'Paragraph']],
    ['a long line ends the paragraph before it', `*a*\n**b** ${long}`, ['Paragraph', 'Emphasis', 'EmphasisMark', 'EmphasisMark', 'Paragraph']],
    ['a shorter line keeps its markup', `**b** ${long.slice(10)}`, ['Paragraph', 'StrongEmphasis', 'EmphasisMark', 'EmphasisMark']],
  ])('%s', (_name, text, expected) => {
    expect(names(text)).toEqual(expected);
  });

  it('covers the line after its markers', () => {
    const tree = parser.parse(`> ${long}`);
    const paragraph = tree.topNode.firstChild!.getChild('Paragraph')!;
    expect([paragraph.from, paragraph.to]).toEqual([2, 2 + LONG_LINE_CHARS]);
  });
});
