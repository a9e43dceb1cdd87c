import { describe, expect, it } from 'vitest';
import { youtubeIframeAllow } from '../editor/imageNotation';
import { editImages, pandocSizeEdit, toPandocImageSizes } from './imageSteps';
import { parseMarkdown } from './markdownText';
import { embedYoutubeIframes, youtubeEdit, youtubeEmbedHtml } from './youtube';

const player = (id: string, width: number, height: number, title: string): string =>
  `<iframe class="ql-youtube" src="https://www.youtube.com/embed/${id}" width="${width}" height="${height}" title="${title}"` +
  ` style="border:none;max-width:100%" allow="${youtubeIframeAllow}" referrerpolicy="strict-origin-when-cross-origin" allowfullscreen></iframe>`;

describe('youtubeEmbedHtml', () => {
  it.each([
    ['no alt, no size', '', undefined, undefined, player('dQw4w9WgXcQ', 560, 315, 'YouTube video')],
    ['a width only', 'Intro', 640, undefined, player('dQw4w9WgXcQ', 640, 315, 'Intro')],
    ['the title escaped', 'A & "B" <c>', 1, 2, player('dQw4w9WgXcQ', 1, 2, 'A &amp; &quot;B&quot; &lt;c>')],
  ])('%s', (_name, alt, width, height, html) => {
    expect(youtubeEmbedHtml('dQw4w9WgXcQ', alt, width, height)).toBe(html);
  });
});

describe('embedYoutubeIframes', () => {
  const line = (html: string): string => `<span class="ql-youtube-line">${html}</span>`;
  it.each([
    ['a watch address with the id later in the query', '![](https://www.youtube.com/watch?t=1&v=dQw4w9WgXcQ)', line(player('dQw4w9WgXcQ', 560, 315, 'YouTube video'))],
    ['a size in the alt text', 'See ![Intro|640x360](https://youtu.be/dQw4w9WgXcQ) now.', `See ${player('dQw4w9WgXcQ', 640, 360, 'Intro')} now.`],
    ['inside a link text', '[![v](https://youtu.be/dQw4w9WgXcQ)](x)', `[${player('dQw4w9WgXcQ', 560, 315, 'v')}](x)`],
    ['beginning a list item', '- ![v](https://youtu.be/dQw4w9WgXcQ)', `- ${line(player('dQw4w9WgXcQ', 560, 315, 'v'))}`],
    ['other images stay', '![a](a.png) ![b](https://youtube.com/watch?v=short)', '![a](a.png) ![b](https://youtube.com/watch?v=short)'],
    ['code stays', '```\n![](https://youtu.be/dQw4w9WgXcQ)\n```', '```\n![](https://youtu.be/dQw4w9WgXcQ)\n```'],
    [
      'a "|" of the title in a table cell',
      '| h |\n|-|\n| ![a\\|b\\|640x360](https://youtu.be/dQw4w9WgXcQ) |',
      `| h |\n|-|\n| ${player('dQw4w9WgXcQ', 640, 360, 'a&#124;b')} |`,
    ],
  ])('%s', (_name, markdown, expected) => {
    expect(embedYoutubeIframes(markdown)).toBe(expected);
  });

  it.each([
    ['a paragraph', 'text\n![](https://youtu.be/dQw4w9WgXcQ)\n**bold** ![s|5](s.png)'],
    ['a quotation', '> ![](https://youtu.be/dQw4w9WgXcQ)\n> **bold** ![s|5](s.png)'],
    ['a list item', '1. ![](https://youtu.be/dQw4w9WgXcQ)\n   **bold** ![s|5](s.png)'],
  ])('a player beginning a line in %s leaves the Markdown after it Markdown, sizes too', (_name, markdown) => {
    const html = editImages(markdown, youtubeEdit, pandocSizeEdit);
    const tree = parseMarkdown(html).toString();
    expect(tree).not.toContain('HTMLBlock');
    expect(tree).toContain('StrongEmphasis');
    expect(html).toContain('![s](s.png){width=5}');
    expect(editImages(markdown, youtubeEdit, pandocSizeEdit)).toBe(toPandocImageSizes(embedYoutubeIframes(markdown)));
  });
});
