import { describe, expect, it } from 'vitest';
import { contentBlocksToHtml, csvTableHtml, escapeHtml, topicsToHtml, topicToHtml } from './node-html';

const anchor = (id: string, label: string) =>
  `<span class="md-anchor" data-anchor="${id}" title="Ctrl/⌘+click to jump"><span class="md-anchor-glyph">⚓</span>${label}</span>`;

describe('topicToHtml', () => {
  it.each([
    ['an empty topic', '', ''],
    ['one space', ' ', ' '],
    ['strong, highlight, strikethrough and code', '**b** ==m== ~~d~~ `c`', '<strong>b</strong> <mark>m</mark> <del>d</del> <code>c</code>'],
    ['raw HTML as text', '<b onclick="x">hi</b>', '&lt;b onclick=&quot;x&quot;&gt;hi&lt;/b&gt;'],
    ['a list item without its marker', '- item', 'item'],
    ['a heading', '### T', '<span class="md-h md-h3">T</span>'],
    ['a relative link', '[doc](notes/a.md)', '<span class="md-link" data-href="notes/a.md" title="Ctrl/⌘+click to open">doc</span>'],
    ['a link of another scheme', '[x](vbscript:y)', 'x'],
    ['an image of another scheme', '![alt](ftp://h/p.png)', 'alt'],
    ['a reference with a label', 'see [[#^a1| A ]]', `see ${anchor('a1', 'A')}`],
    ['a reference without a label', '[[^a1]] and [[^b| ]]', `${anchor('a1', 'a1')} and ${anchor('b', 'b')}`],
    ['a reference in a highlight', '==[[^z]]==', `<mark>${anchor('z', 'z')}</mark>`],
    ['no reference inside code', '`[[^z]]`', '<code>[[^z]]</code>'],
    ['a trailing definition', '**Task** ^t-1', '<strong>Task</strong> <span class="md-anchor-def">^t-1</span>'],
    ['a definition alone', '^only', ' <span class="md-anchor-def">^only</span>'],
    ['exact text', 'é 😀', 'é 😀'],
  ])('%s', (_name, topic, html) => {
    expect(topicToHtml(topic)).toBe(html);
  });

  it('renders many topics in one call, each on its own', () => {
    expect(topicsToHtml(['*a* [[^x]]', '', 'b ^d', '# h'])).toEqual([
      `<em>a</em> ${anchor('x', 'x')}`,
      '',
      'b <span class="md-anchor-def">^d</span>',
      '<span class="md-h md-h1">h</span>',
    ]);
  });
});

describe('contentBlocksToHtml', () => {
  it.each([
    ['nothing', '', ''],
    ['only paragraphs and lists', 'para\n\n- a', ''],
    [
      'a table and a CSV block, in order',
      '| a |\n|--:|\n| [[^k]] |\n\n```csv\nx,y\n```',
      '<div class="ql-blocks"><table class="md-table"><thead><tr><th style="text-align:right">a</th></tr></thead>' +
        `<tbody><tr><td style="text-align:right">${anchor('k', 'k')}</td></tr></tbody></table>` +
        '<table class="md-table ql-csv"><thead><tr><th>x</th><th>y</th></tr></thead></table></div>',
    ],
    ['a diagram without a hook is code', '```mermaid\ng\n```', '<div class="ql-blocks"><pre class="ql-code"><code>g\n</code></pre></div>'],
  ])('%s', (_name, content, html) => {
    expect(contentBlocksToHtml(content)).toBe(html);
  });

  it('shows a cached drawing, or a placeholder to draw later', () => {
    const content = '```mermaid\ngraph "A"\n```\n\n```mermaid\nnew\n```';
    const asked: string[] = [];
    const html = contentBlocksToHtml(content, {
      cached: (source) => {
        asked.push(source);
        return source.startsWith('graph') ? '<svg id="g"/>' : undefined;
      },
    });
    expect(asked).toEqual(['graph "A"\n', 'new\n']);
    expect(html).toBe(
      '<div class="ql-blocks"><div class="ql-mermaid"><svg id="g"/></div>' +
        '<div class="ql-mermaid" data-ql-src="new\n">⏳</div></div>',
    );
  });
});

describe('escapeHtml and CSV tables', () => {
  it('escapes the four characters only', () => {
    expect(escapeHtml(`<a href="x">&'\uD800</a>`)).toBe(`&lt;a href=&quot;x&quot;&gt;&amp;'\uD800&lt;/a&gt;`);
  });

  it.each([
    ['ragged rows fill up', 'a,b\n1,2,3\nx\n', '<table class="md-table ql-csv"><thead><tr><th>a</th><th>b</th><th></th></tr></thead><tbody><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>x</td><td></td><td></td></tr></tbody></table>'],
    ['no rows, no table', '\n', ''],
    ['cells are escaped', '"<x>"', '<table class="md-table ql-csv"><thead><tr><th>&lt;x&gt;</th></tr></thead></table>'],
  ])('%s', (_name, code, html) => {
    expect(csvTableHtml(code)).toBe(html);
  });
});
