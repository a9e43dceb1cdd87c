import { describe, expect, it } from 'vitest';
import { csvTableHtml } from '../document';
import { exportCsvTableHtml, htmlBlock } from './htmlBlocks';

describe('htmlBlock', () => {
  it.each([
    ['a class, no style', '<p>x</p>', 'ql-csv-block', undefined, '<div class="ql-csv-block">\n<p>x</p>\n</div>'],
    ['a class and a style', '<svg/>', 'ql-mermaid-block', '--a:#fff;--b:#000', '<div class="ql-mermaid-block" style="--a:#fff;--b:#000">\n<svg/>\n</div>'],
    ['blank lines inside go, lines around are trimmed', '\n  <svg>\n\n \t\n<g/>\n</svg>\n\n', 'c', undefined, '<div class="c">\n<svg>\n<g/>\n</svg>\n</div>'],
    ['an indented first line keeps nothing before it', '   \n  <a>\n', 'c', undefined, '<div class="c">\n<a>\n</div>'],
  ])('%s', (_name, html, className, style, expected) => {
    expect(htmlBlock(html, className, style)).toBe(expected);
  });
});

describe('the CSV table of export', () => {
  it.each([
    ['rows of two and three cells: three columns', 'a,b\n1,2,3\n', '<table class="ql-csv"><thead><tr><th>a</th><th>b</th><th></th></tr></thead><tbody><tr><td>1</td><td>2</td><td>3</td></tr></tbody></table>'],
    ['one row: a head and no body', 'x,y', '<table class="ql-csv"><thead><tr><th>x</th><th>y</th></tr></thead></table>'],
    ['cells are escaped', 'a<b,"q""&"', '<table class="ql-csv"><thead><tr><th>a&lt;b</th><th>q&quot;&amp;</th></tr></thead></table>'],
    ['no rows: nothing', '\n', ''],
  ])('%s', (_name, csv, html) => {
    expect(exportCsvTableHtml(csv)).toBe(html);
  });

  it('is the map\'s writer with another class', () => {
    const csv = 'a,b\n1\n';
    expect(exportCsvTableHtml(csv)).toBe(csvTableHtml(csv).replace('class="md-table ql-csv"', 'class="ql-csv"'));
    expect(csvTableHtml(csv, 'x "y"')).toMatch(/^<table class="x &quot;y&quot;">/);
  });
});
