import { describe, expect, it } from 'vitest';
import { withoutComments } from './htmlComments';
import { convertOnPage, convertPastedHtml } from './markdownWorker';

// Node has no Worker, so a paste converts on the page, with the converter
// loaded on first use: the answers are the converter's own.
describe('the page-side paste conversion', () => {
  it.each([
    ['a paragraph with a link between fragment markers', '<!--StartFragment--><p>See <a href="https://example.org/">this</a>.</p><!--EndFragment-->', 'See [this](https://example.org/).'],
    ['a list', '<ul><li>one</li><li>two</li></ul>', '* one\n* two'],
    ['a table', '<table><tr><th>A</th></tr><tr><td>1</td></tr></table>', '| A |\n| - |\n| 1 |'],
    ['comments only', '<!-- a --><!--EndFragment-->', ''],
  ])('%s', async (_name, html, markdown) => {
    expect(await convertOnPage(html)).toBe(markdown);
    expect(await convertPastedHtml(html)).toBe(markdown);
  });

  it.each([
    ['<!--StartFragment--><b>x</b><!--EndFragment-->', '<b>x</b>'],
    ['<p>a</p><!-- unclosed', '<p>a</p>'],
    ['<!---->', ''],
  ])('drops the comments of %s', (html, left) => {
    expect(withoutComments(html)).toBe(left);
  });
});
