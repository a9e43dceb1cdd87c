import { describe, expect, it } from 'vitest';
import { absoluteImagePaths, pandocImageSources, toPandocImageSizes } from './imageSteps';

describe('toPandocImageSizes', () => {
  it.each([
    ['a width', '![Logo|200](a.png)', '![Logo](a.png){width=200}'],
    ['width and height', 'x ![Logo|200x100](a.png) y', 'x ![Logo](a.png){width=200 height=100} y'],
    ['a size alone', '![300x50](a.png)', '![](a.png){width=300 height=50}'],
    ['a URL with a blank, a title with a quote', '![A|10](<my a.png> "say \\"hi\\"")', '![A](<my a.png> "say \\"hi\\""){width=10}'],
    ['markup in the alt text becomes plain', '![*big* [logo]|20](a.png)', '![big \\[logo\\]](a.png){width=20}'],
    ['two images, both replaced', '![a|1](1.png) and ![b|2](2.png)', '![a](1.png){width=1} and ![b](2.png){width=2}'],
    ['no size: byte for byte', '![Logo](a.png)\r\n*keep*  \n![x|300X](b.png)', '![Logo](a.png)\r\n*keep*  \n![x|300X](b.png)'],
    ['in a list item and a quote', '- ![a|5](a.png)\n> ![b|6](b.png)', '- ![a](a.png){width=5}\n> ![b](b.png){width=6}'],
    ['code stays', '`![a|5](a.png)`\n\n    ![b|6](b.png)', '`![a|5](a.png)`\n\n    ![b|6](b.png)'],
    ['a "|" of the alt text stays inside its table cell', '| h |\n|-|\n| ![a\\|b\\|20](a.png) |', '| h |\n|-|\n| ![a\\|b](a.png){width=20} |'],
  ])('%s', (_name, markdown, expected) => {
    expect(toPandocImageSizes(markdown)).toBe(expected);
  });
});

describe('absoluteImagePaths for a saved document', () => {
  const doc = '/home/u/notes/doc.md';
  it.each([
    ['a relative path', '![a](a.png)', doc, '![a](/home/u/notes/a.png)'],
    ['"./" is kept for Pandoc to read', '![a](./img/a.png)', doc, '![a](/home/u/notes/./img/a.png)'],
    ['an absolute path stays', '![a](/abs/a.png)', doc, '![a](/abs/a.png)'],
    ['a web address stays', '![a](https://x.org/a.png)', doc, '![a](https://x.org/a.png)'],
    ['a data address stays', '![a](data:image/png;base64,AAAA)', doc, '![a](data:image/png;base64,AAAA)'],
    ['another scheme stays', '![a](mailto:x@y)', doc, '![a](mailto:x@y)'],
    ['an empty URL stays', '![a]()', doc, '![a]()'],
    ['a folder with a space and "%"', '![Logo|200](a%20b.png)', '/tmp/my 100% docs/doc.md', '![Logo|200](</tmp/my 100%25 docs/a%20b.png>)'],
    ['a title and the size stay for the next step', '![Logo|200](red.png "The logo")', doc, '![Logo|200](/home/u/notes/red.png "The logo")'],
    ['text and links around stay', 'See [a](a.md) and ![x](x.png).', doc, 'See [a](a.md) and ![x](/home/u/notes/x.png).'],
    ['"#" and "?" of the folder are encoded', '![a](img/a.png)', '/d/a#b?c/doc.md', '![a](/d/a%23b%3Fc/img/a.png)'],
    ['"#" and "?" of the file name too', '![a](a#1?.png)', doc, '![a](/home/u/notes/a%231%3F.png)'],
    ['a definition that an image uses', '![r][logo]\n\n[logo]: img/red.png "Red"', doc, '![r][logo]\n\n[logo]: /home/u/notes/img/red.png "Red"'],
    ['collapsed and shortcut references, labels in any case', '![Logo][] ![ a  B ]\n\n[logo]: l.png\n[A b]: <x y.png>', doc, '![Logo][] ![ a  B ]\n\n[logo]: /home/u/notes/l.png\n[A b]: </home/u/notes/x y.png>'],
    ['a definition only a link uses stays', '[see][d] ![i][e]\n\n[d]: d.md\n[e]: https://x.org/e.png', doc, '[see][d] ![i][e]\n\n[d]: d.md\n[e]: https://x.org/e.png'],
    ['a definition in a quotation', '> ![r][q]\n>\n> [q]: q.png', '/a#/doc.md', '> ![r][q]\n>\n> [q]: /a%23/q.png'],
  ])('%s', (_name, markdown, filePath, expected) => {
    expect(absoluteImagePaths(markdown, filePath)).toBe(expected);
  });

  it('then sizes: the DOCX image is absolute with its attributes', () => {
    expect(toPandocImageSizes(absoluteImagePaths('![Logo|200](assets/red.png)', '/w/my docs/a.md'))).toBe('![Logo](</w/my docs/assets/red.png>){width=200}');
  });
});

describe('pandocImageSources', () => {
  it('lists each image address once, inline or defined, with what Pandoc is given', () => {
    const markdown = '![a](a.png) ![b](https://x.org/b.png) ![r][logo] ![again](a.png) [link](l.md)\n\n[logo]: img/red.png\n[unused]: u.png';
    const relative = (url: string) => ({ shown: url, sent: `/d/x%23y/${url}` });
    const web = { shown: 'https://x.org/b.png', sent: 'https://x.org/b.png' };
    expect(pandocImageSources(markdown, '/d/x#y/doc.md')).toEqual([relative('a.png'), web, relative('img/red.png')]);
    expect(pandocImageSources(markdown, null)).toEqual(['a.png', 'https://x.org/b.png', 'img/red.png'].map((url) => ({ shown: url, sent: url })));
  });
});
