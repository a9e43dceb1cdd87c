import { describe, expect, it } from 'vitest';
import { findSameFile, sameFile } from './sameFile';
import { useMemoryHost } from './testHost';
import { serveLinks } from './testLinks';

const host = useMemoryHost();

describe('sameFile', () => {
  it.each([
    ['a folder link', '/docs/a.md', '/linkdir/a.md', true],
    ['a file link', '/alias.md', '/docs/a.md', true],
    ['two links', '/alias.md', '/linkdir/a.md', true],
    ['two files side by side', '/docs/a.md', '/linkdir/b.md', false],
    ['a file and one not there yet', '/docs/a.md', '/linkdir/new.md', false],
    ['two paths of a file not there yet, by their text', '/docs/new.md', '/docs/sub/../new.md', true],
    ['Windows paths, by their text', 'C:\\Docs\\A.md', 'c:/docs/a.md', true],
  ])('%s: %s and %s → %s', async (_, a, b, same) => {
    serveLinks(host(), { '/linkdir': '/docs', '/alias.md': '/docs/a.md' });
    host().put('/docs/a.md', 'a');
    host().put('/docs/b.md', 'b');
    await expect(sameFile(a, b)).resolves.toBe(same);
    await expect(sameFile(b, a)).resolves.toBe(same);
  });

  it('compares by text when the host cannot tell', async () => {
    host().put('/docs/a.md', 'a');
    await expect(sameFile('/docs/./a.md', '/docs/a.md')).resolves.toBe(true);
    await expect(sameFile('/linkdir/a.md', '/docs/a.md')).resolves.toBe(false);
  });
});

describe('findSameFile', () => {
  it('gives the first path of the same file, or nothing', async () => {
    serveLinks(host(), { '/linkdir': '/docs' });
    host().put('/docs/a.md', 'a');
    host().put('/docs/b.md', 'b');
    await expect(findSameFile('/linkdir/b.md', ['/docs/a.md', '/docs/b.md', '/linkdir/b.md'])).resolves.toBe('/docs/b.md');
    await expect(findSameFile('/linkdir/c.md', ['/docs/a.md', '/docs/b.md'])).resolves.toBeUndefined();
    await expect(findSameFile('/docs/a.md', [])).resolves.toBeUndefined();
  });
});
