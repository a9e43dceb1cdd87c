import { describe, expect, it } from 'vitest';
import { documentHtml } from './document-html';

describe('documentHtml', () => {
  it.each([
    ['a heading and a word', '# Title\n\nword', false, '<h1>Title</h1>\n<p>word</p>\n'],
    ['raw HTML dropped with no comment', 'a <b>x</b>\n\n<div>\nz\n</div>', false, '<p>a x</p>\n'],
    ['raw HTML kept with the flag', 'a <b>x</b>\n\n<div>\nz\n</div>', true, '<p>a <b>x</b></p>\n<div>\nz\n</div>\n'],
    ['a task box ticked only by its own marker', '- [ ] todo with [x] later', false, '<ul>\n<li><input type="checkbox" disabled="" /> todo with [x] later</li>\n</ul>\n'],
    ['highlight and other task states literal', '==x==\n\n- [-] x', false, '<p>==x==</p>\n<ul>\n<li>[-] x</li>\n</ul>\n'],
    ['a www address as a link', 'www.example.com', false, '<p><a href="http://www.example.com">www.example.com</a></p>\n'],
  ])('%s', (_name, markdown, keep, html) => {
    expect(documentHtml(markdown, keep).html).toBe(html);
  });

  it('renders tables and footnotes', () => {
    const { html } = documentHtml('| a | b |\n|---|---|\n| 1 | 2 |\n\nnote[^1]\n\n[^1]: said', false);
    expect(html).toContain('<table>\n<thead>\n<tr>\n<th>a</th>');
    expect(html).toContain('<td>2</td>');
    expect(html).toContain('<section class="footnotes" data-footnotes>');
    expect(html).toContain('<p>said');
  });

  it('reports the alt of each Markdown image in UTF-16 offsets, not of raw images', () => {
    const { html, imageAlts } = documentHtml('é 😀 ![Logo|120](x.png) <img alt="a|9">\n\n![&"|5x6](y.png)', true);
    expect(imageAlts.map(({ from, to, text }) => [html.slice(from, to), text])).toEqual([
      ['Logo|120', 'Logo|120'],
      ['&amp;&quot;|5x6', '&"|5x6'],
    ]);
    expect(html).toContain('<img alt="a|9">');
  });
});
