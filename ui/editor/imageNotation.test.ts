import { describe, expect, it } from 'vitest';
import { parseImageSizeAlt, youtubeVideoId } from './imageNotation';

describe('parseImageSizeAlt', () => {
  it.each([
    ['Logo|200', { alt: 'Logo', width: 200 }],
    ['Logo|200x100', { alt: 'Logo', width: 200, height: 100 }],
    [' Logo | 200 x 100 ', { alt: 'Logo', width: 200, height: 100 }],
    ['200x100', { alt: '', width: 200, height: 100 }],
    ['|640x360', { alt: '', width: 640, height: 360 }],
    ['a|b|300', { alt: 'a|b', width: 300 }],
    ['Logo|0300', { alt: 'Logo', width: 300 }],
    ['Logo|300X', { alt: 'Logo|300X' }],
    ['Logo|300x', { alt: 'Logo|300x' }],
    ['just words', { alt: 'just words' }],
    ['two\nlines|20', { alt: 'two\nlines|20' }],
  ])('%j', (text, expected) => {
    expect(parseImageSizeAlt(text)).toEqual(expected);
  });
});

describe('youtubeVideoId', () => {
  it.each([
    ['https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'dQw4w9WgXcQ'],
    ['https://youtube.com/watch?feature=share&v=dQw4w9WgXcQ', 'dQw4w9WgXcQ'],
    ['https://www.youtube.com/embed/dQw4w9WgXcQ?start=3', 'dQw4w9WgXcQ'],
    ['https://youtube.com/shorts/abcdefghijk', 'abcdefghijk'],
    ['https://youtu.be/dQw4w9WgXcQXYZ', 'dQw4w9WgXcQ'],
    ['https://youtu.be/dQw4w9WgXc', null],
    ['https://example.com/watch?v=dQw4w9WgXcQ', null],
    ['https://YOUTUBE.com/watch?v=dQw4w9WgXcQ', null],
  ])('%j', (url, expected) => {
    expect(youtubeVideoId(url)).toBe(expected);
  });
});
