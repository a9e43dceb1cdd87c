import { describe, expect, it } from 'vitest';
import { imageFileName, imageTarget } from './imageTarget';

describe('imageTarget', () => {
  const name = 'image-5-7.png';
  it.each([
    ['/data/notes/plan.md', 'assets', '/data/notes/assets', '/data/notes/assets/image-5-7.png', 'assets/image-5-7.png'],
    ['/data/notes/plan.md', './img/', '/data/notes/img', '/data/notes/img/image-5-7.png', 'img/image-5-7.png'],
    ['/data/notes/plan.md', '../img', '/data/notes/img', '/data/notes/img/image-5-7.png', 'img/image-5-7.png'],
    ['/data/notes/plan.md', '/abs', '/data/notes/abs', '/data/notes/abs/image-5-7.png', 'abs/image-5-7.png'],
    ['/data/notes/plan.md', '.', null, '/data/notes/image-5-7.png', 'image-5-7.png'],
    ['/data/notes/plan.md', '', null, '/data/notes/image-5-7.png', 'image-5-7.png'],
    ['/data/notes/plan.md', ' pics\\shots ', '/data/notes/pics/shots', '/data/notes/pics/shots/image-5-7.png', 'pics/shots/image-5-7.png'],
    ['/data/notes/plan.md', 'a/../../x', '/data/notes/a/x', '/data/notes/a/x/image-5-7.png', 'a/x/image-5-7.png'],
    ['/data/notes/plan.md', 'a/./b//c/', '/data/notes/a/b/c', '/data/notes/a/b/c/image-5-7.png', 'a/b/c/image-5-7.png'],
    ['/data/notes/plan.md', 'my assets', '/data/notes/my assets', '/data/notes/my assets/image-5-7.png', '<my assets/image-5-7.png>'],
    ['/data/notes/plan.md', 'shots)', '/data/notes/shots)', '/data/notes/shots)/image-5-7.png', '<shots)/image-5-7.png>'],
    ['C:\\notes\\plan.md', 'assets', 'C:\\notes\\assets', 'C:\\notes\\assets\\image-5-7.png', 'assets/image-5-7.png'],
    ['C:\\notes\\plan.md', 'a/b', 'C:\\notes\\a\\b', 'C:\\notes\\a\\b\\image-5-7.png', 'a/b/image-5-7.png'],
    ['C:\\notes\\plan.md', '..\\..\\up', 'C:\\notes\\up', 'C:\\notes\\up\\image-5-7.png', 'up/image-5-7.png'],
    ['plan.md', 'assets', 'assets', 'assets/image-5-7.png', 'assets/image-5-7.png'],
  ])('%s with %j', (documentPath, setting, folder, file, link) => {
    expect(imageTarget(documentPath, setting, name)).toEqual({ folder, file, link });
  });
});

describe('imageFileName', () => {
  it.each([
    ['image/png', 'png'],
    ['image/jpeg', 'jpg'],
    ['image/gif', 'gif'],
    ['image/webp', 'webp'],
    ['image/bmp', 'bmp'],
    ['image/svg+xml', 'svg'],
    ['image/tiff', 'png'],
  ])('%s is saved as .%s', (type, extension) => {
    expect(imageFileName(type, 1700000000123, 42)).toBe(`image-1700000000123-42.${extension}`);
  });
});
