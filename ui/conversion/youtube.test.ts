import { describe, expect, it } from 'vitest';
import { youtubeIframeAllow } from '../editor/imageNotation';
import { embedYoutubeIframes, youtubeEmbedHtml } from './youtube';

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
  it.each([
    ['a watch address with the id later in the query', '![](https://www.youtube.com/watch?t=1&v=dQw4w9WgXcQ)', player('dQw4w9WgXcQ', 560, 315, 'YouTube video')],
    ['a size in the alt text', 'See ![Intro|640x360](https://youtu.be/dQw4w9WgXcQ) now.', `See ${player('dQw4w9WgXcQ', 640, 360, 'Intro')} now.`],
    ['inside a link text', '[![v](https://youtu.be/dQw4w9WgXcQ)](x)', `[${player('dQw4w9WgXcQ', 560, 315, 'v')}](x)`],
    ['other images stay', '![a](a.png) ![b](https://youtube.com/watch?v=short)', '![a](a.png) ![b](https://youtube.com/watch?v=short)'],
    ['code stays', '```\n![](https://youtu.be/dQw4w9WgXcQ)\n```', '```\n![](https://youtu.be/dQw4w9WgXcQ)\n```'],
  ])('%s', (_name, markdown, expected) => {
    expect(embedYoutubeIframes(markdown)).toBe(expected);
  });
});
