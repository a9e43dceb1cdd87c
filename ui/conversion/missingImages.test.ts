import { describe, expect, it } from 'vitest';
import { pandocLocalFile, withoutImages } from './missingImages';

describe('pandocLocalFile', () => {
  it.each([
    ['/d/a%20b.png', '/d/a b.png'],
    ['/d/x%23y%3F/a.png', '/d/x#y?/a.png'],
    ['/d/a.png#part', '/d/a.png'],
    ['/d/100%.png', '/d/100%.png'],
    ['http://127.0.0.1:9/a.png', null],
    ['data:image/png;base64,AAAA', null],
    ['rel/a.png', null],
  ])('%s is read as %s', (sent, file) => {
    expect(pandocLocalFile(sent)).toBe(file);
  });
});

describe('withoutImages', () => {
  it.each([
    ['an inline image, its size dropped', 'a ![Logo|200](x.png) b', ['x.png'], 'a Logo b'],
    ['the alt text as plain text that reads back the same', '![*1.* [x]](x.png)', ['x.png'], '1\\. \\[x\\]'],
    ['in a table cell', '| h |\n|-|\n| ![a\\|b](x.png) |', ['x.png'], '| h |\n|-|\n| a\\|b |'],
    ['through a definition', '![r][d] ![k](k.png)\n\n[d]: x.png', ['x.png'], 'r ![k](k.png)\n\n[d]: x.png'],
    ['other addresses stay', '![k](k.png)', ['x.png'], '![k](k.png)'],
  ])('%s', (_name, markdown, addresses, expected) => {
    expect(withoutImages(markdown, addresses)).toBe(expected);
  });
});
