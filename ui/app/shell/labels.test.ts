import { describe, expect, it } from 'vitest';
import { windowTitle } from './rootStyle';
import { tabLabel } from './TabBar';
import { editorKey, mindKey } from './viewKeys';

describe('tabLabel', () => {
  it.each([
    ['/home/u/notes.md', 'notes.md'],
    ['C:\\Docs\\Plan.md', 'Plan.md'],
    ['/home/u/folder/', '/home/u/folder/'],
    [null, null],
  ])('%j → %j', (path, label) => {
    expect(tabLabel(path)).toBe(label);
  });
});

describe('windowTitle', () => {
  it.each([
    ['/home/u/notes.md', 'notes.md - Quillora'],
    ['file:///tmp/My%20Plan.md', 'My Plan.md - Quillora'],
    [null, 'Quillora'],
  ])('%j → %j', (path, title) => {
    expect(windowTitle(path)).toBe(title);
  });
});

describe('view keys', () => {
  const base = { revision: 3, themeColor: '#4a7cf0', mindDirection: 'side' as const, circularBorderDepth: 1, mindNodeNumbers: false };

  it('the editor follows the revision only; the map also the colour, direction, depth and numbering', () => {
    expect(editorKey(base)).toBe('editor-3');
    expect(mindKey(base)).toBe('mind-3-#4a7cf0-side-1-false');
    const changed = [
      { ...base, themeColor: '#000000' },
      { ...base, mindDirection: 'down' as const },
      { ...base, circularBorderDepth: 2 },
      { ...base, mindNodeNumbers: true },
    ];
    for (const state of changed) expect(mindKey(state)).not.toBe(mindKey(base));
  });
});
