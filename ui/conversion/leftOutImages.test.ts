import { describe, expect, it } from 'vitest';
import { leftOutImages } from './leftOutImages';

const images = [
  { shown: 'img/red.png', sent: '/d/x%23y/img/red.png' },
  { shown: 'a.png', sent: '/d/a.png' },
  { shown: 'a.png.png', sent: '/d/a.png.png' },
  { shown: 'http://127.0.0.1:9/nope.png', sent: 'http://127.0.0.1:9/nope.png' },
  { shown: 'b c.png', sent: 'b c.png' },
];

describe('leftOutImages', () => {
  it.each([
    ['no warnings', '', []],
    ['warnings of another kind', '[WARNING] This document format requires a nonempty <title> element.', []],
    ['a remote image, its reason on further lines', '[WARNING] Could not fetch resource http://127.0.0.1:9/nope.png: HttpExceptionRequest Request {\n  host = "127.0.0.1"\n}', ['http://127.0.0.1:9/nope.png']],
    ['by the address the document writes', '[WARNING] Could not fetch resource /d/x%23y/img/red.png: replacing image with description', ['img/red.png']],
    ['the longest address named', '[WARNING] Could not fetch resource /d/a.png.png: replacing image with description', ['a.png.png']],
    ['a blank in the address', '[WARNING] Could not fetch resource b c.png: replacing image with description', ['b c.png']],
    ['each once, in Pandoc\'s order', '[WARNING] Could not fetch resource b c.png: x\n[WARNING] Could not fetch resource /d/a.png: y\n[WARNING] Could not fetch resource b c.png: x', ['b c.png', 'a.png']],
    ['one the document does not name, by Pandoc\'s words', '[WARNING] Could not fetch resource http://h/%20.png: gone', ['http://h/%20.png']],
  ])('%s', (_name, warnings, expected) => {
    expect(leftOutImages(warnings, images)).toEqual(expected);
  });
});
