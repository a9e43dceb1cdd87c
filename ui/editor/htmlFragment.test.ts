import { describe, expect, it } from 'vitest';
import { markdownToHtmlFragment, moveImageSizeToAttributes } from './htmlFragment';

describe('moveImageSizeToAttributes', () => {
  // The ranges are written by hand here, as the engine reports them.
  const rendered = (html: string, ...alts: string[]) => {
    let search = 0;
    const imageAlts = alts.map((text) => {
      const from = html.indexOf(`alt="`, search) + 5;
      const to = html.indexOf('"', from);
      search = to;
      return { from, to, text };
    });
    return { html, imageAlts };
  };

  it.each([
    ['a width', '<img src="x.png" alt="Logo|120" />', ['Logo|120'], '<img src="x.png" alt="Logo" width="120" />'],
    ['width and height', '<img src="x" alt="Logo|120x80" />', ['Logo|120x80'], '<img src="x" alt="Logo" width="120" height="80" />'],
    ['a size alone', '<img src="x" alt="200x100" title="t" />', ['200x100'], '<img src="x" alt="" width="200" height="100" title="t" />'],
    ['no size', '<img src="x" alt="plain" />', ['plain'], '<img src="x" alt="plain" />'],
    ['escaped text', '<img src="x" alt="a &amp; &quot;b&quot;|7" />', ['a & "b"|7'], '<img src="x" alt="a &amp; &quot;b&quot;" width="7" />'],
    [
      'two images, the second unsized',
      '<p><img src="a" alt="A|1" /> <img src="b" alt="B|x" /></p>',
      ['A|1', 'B|x'],
      '<p><img src="a" alt="A" width="1" /> <img src="b" alt="B|x" /></p>',
    ],
  ])('%s', (_name, html, alts, expected) => {
    expect(moveImageSizeToAttributes(rendered(html, ...alts))).toBe(expected);
  });

  it('leaves HTML without reported images unchanged', () => {
    expect(moveImageSizeToAttributes({ html: '<img alt="a|9">', imageAlts: [] })).toBe('<img alt="a|9">');
  });
});

describe('markdownToHtmlFragment', () => {
  it.each([
    ['heading and paragraph, trimmed', '# Title\n\nword\n', '<h1>Title</h1>\n<p>word</p>'],
    ['a sized image', '![Logo|120](x.png)', '<p><img src="x.png" alt="Logo" width="120" /></p>'],
    ['raw HTML dropped, raw image alt untouched', '<img alt="a|9">\n\nx <i>y</i>', '<p>x y</p>'],
  ])('%s', (_name, markdown, html) => {
    expect(markdownToHtmlFragment(markdown)).toBe(html);
  });
});
