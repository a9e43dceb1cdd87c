import { describe, expect, it } from 'vitest';
import { savePathIn } from './dialogFolder';

describe('savePathIn', () => {
  it.each([
    ['the document folder', '/home/u/notes/a.md', ['/tmp/b.md'], '/home/u/notes/Plan.md'],
    ['a document at the root', '/a.md', [], '/Plan.md'],
    ['a Windows document', 'C:\\docs\\a.md', [], 'C:\\docs\\Plan.md'],
    ['a document at a Windows drive root', 'C:\\a.md', [], 'C:\\Plan.md'],
    ['a document on a share', '\\\\srv\\docs\\a.md', [], '\\\\srv\\docs\\Plan.md'],
    ['an untitled document: the last one opened or saved', null, ['/work/last.md', '/old/x.md'], '/work/Plan.md'],
    ['an untitled document and no recent file', null, [], 'Plan.md'],
    ['a document named by URI: the recent folder', 'content://docs/a.md', ['/work/last.md'], '/work/Plan.md'],
    ['a relative path known nowhere', 'a.md', ['b.md'], 'Plan.md'],
  ])('%s', (_, documentPath, recentFiles, offered) => {
    expect(savePathIn('Plan.md', documentPath, recentFiles)).toBe(offered);
  });
});
