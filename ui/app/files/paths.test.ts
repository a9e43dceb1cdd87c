import { describe, expect, it } from 'vitest';
import { displayName, isMarkdownPath, registerDisplayName, resolveLinkPath, samePath } from './paths';

describe('isMarkdownPath', () => {
  it.each([
    ['/a/notes.md', true],
    ['C:\\x\\Plan.MARKDOWN', true],
    ['todo.Txt', true],
    ['/a/notes.md.bak', false],
    ['/a/image.png', false],
    ['/a/md', false],
    ['', false],
  ])('%s → %s', (path, expected) => {
    expect(isMarkdownPath(path)).toBe(expected);
  });
});

describe('displayName', () => {
  it.each([
    ['/home/u/notes.md', 'notes.md'],
    ['C:\\Docs\\Plan.md', 'Plan.md'],
    ['relative/x.txt', 'x.txt'],
    ['/home/u/folder/', '/home/u/folder/'],
    ['content://com.android.docs/document/primary%3ANotes%2FPlan%20A.md', 'Plan A.md'],
    ['file:///tmp/a%20b.md', 'a b.md'],
    ['https://example.org/%E0%A4%A', '%E0%A4%A'],
    ['plain', 'plain'],
  ])('%s → %s', (path, expected) => {
    expect(displayName(path)).toBe(expected);
  });

  it('prefers a registered name, and ignores empty registrations', () => {
    const uri = 'content://provider/document/42';
    registerDisplayName(uri, 'Shopping.md');
    registerDisplayName('/x/y.md', '');
    registerDisplayName('', 'Nothing.md');
    expect(displayName(uri)).toBe('Shopping.md');
    expect(displayName('/x/y.md')).toBe('y.md');
    expect(displayName('')).toBe('');
  });
});

describe('resolveLinkPath', () => {
  it.each([
    ['img/b.md#part', 'C:\\docs\\a.md', 'C:\\docs\\img\\b.md'],
    ['../x%20y.md', '/home/u/a.md', '/home/u/../x y.md'],
    ['./b.md^anchor', '/home/u/a.md', '/home/u/./b.md'],
    ['sub\\c.md', '/home/u/a.md', '/home/u/sub/c.md'],
    ['b.md', 'a.md', 'b.md'],
    ['/abs/path.md', null, '/abs/path.md'],
    ['C:/Docs/x.md#h', null, 'C:\\Docs\\x.md'],
    ['\\\\server\\share/x.md', null, '\\\\server\\share\\x.md'],
    ['/a/#dir/b.md', null, '/a/#dir/b.md'],
    ['  /a/b c.md  ', null, '/a/b c.md'],
    ['/a/100%.md', null, '/a/100%.md'],
  ])('%s from %s → %s', (target, documentPath, expected) => {
    expect(resolveLinkPath(target, documentPath)).toBe(expected);
  });

  it.each([
    ['https://example.org/a.md', '/home/u/a.md'],
    ['mailto:someone@example.org', '/home/u/a.md'],
    ['', '/home/u/a.md'],
    ['   ', '/home/u/a.md'],
    ['b.md', null],
  ])('%s from %s → null', (target, documentPath) => {
    expect(resolveLinkPath(target, documentPath)).toBeNull();
  });
});

describe('samePath', () => {
  it.each([
    ['C:\\Docs\\A.md', 'c:/docs/a.md', true],
    ['//Server/Share/A.md', '\\\\server\\share\\a.md', true],
    [' /Users/a/A.md ', '/Users/a/A.md', true],
    ['/Users/a/A.md', '/Users/a/a.md', false],
    ['/a/b.md', '/a/c.md', false],
    ['/d/n/../a.md', '/d/a.md', true],
    ['/d/./a.md', '/d/a.md', true],
    ['/d//n///a.md', '/d/n/a.md', true],
    ['/d/n/m/../../a.md', '/d/a.md', true],
    ['/../a.md', '/a.md', true],
    ['C:\\Docs\\Sub\\..\\.\\A.md', 'c:/docs/a.md', true],
    ['C:\\..\\a.md', 'c:/a.md', true],
    ['//Server/Share/x/../A.md', '\\\\server\\share\\a.md', true],
    ['../a.md', 'a.md', false],
    ['n/../../a.md', '../a.md', true],
    ['./a.md', 'a.md', true],
    ['/d/n/../A.md', '/d/a.md', false],
    ['/d/n/../a.md', '/d/n/a.md', false],
  ])('%s vs %s → %s', (a, b, expected) => {
    expect(samePath(a, b)).toBe(expected);
    expect(samePath(b, a)).toBe(expected);
  });
});
