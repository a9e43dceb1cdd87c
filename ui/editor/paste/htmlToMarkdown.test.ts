import { describe, expect, it } from 'vitest';
import { htmlToMarkdown } from './htmlToMarkdown';

describe('htmlToMarkdown', () => {
  it.each([
    [
      'a web paragraph with a link and bold text',
      '<!--StartFragment--><p>Read <a href="https://example.org/a">the guide</a> and <b>hurry</b>.</p><!--EndFragment-->',
      'Read [the guide](https://example.org/a) and **hurry**.',
    ],
    ['an unordered list', '<ul><li>one</li><li>two</li></ul>', '* one\n* two'],
    ['an ordered list', '<ol><li>one</li><li>two</li></ol>', '1. one\n2. two'],
    ['emphasis, heading, rule and strikethrough', '<h2>T</h2><p><i>a</i> <del>b</del></p><hr>', '## T\n\n*a* ~~b~~\n\n***'],
    ['a table with a head row', '<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table>', '| A | B |\n| - | - |\n| 1 | 2 |'],
    ['preformatted code', '<pre><code class="language-js">let a = 1;\n</code></pre>', '```js\nlet a = 1;\n```'],
    ['comments only', '<!-- a --><!--StartFragment--><!--EndFragment-->', ''],
    ['white space only', ' \n\t', ''],
    ['a plain sentence, equal to its plain text', '<span>Just words here.</span>', 'Just words here.'],
  ])('%s', (_name, html, markdown) => {
    expect(htmlToMarkdown(html)).toBe(markdown);
  });
});
