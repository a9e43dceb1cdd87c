import { describe, expect, it } from 'vitest';
import { guardedWriters, mindThemeStyle, mindTitleFor } from './hostValues';

describe('mindTitleFor', () => {
  it.each([
    ['/notes/Plan.md', 'Plan'],
    ['/notes/Plan.MARKDOWN', 'Plan'],
    ['C:\\notes\\todo.Txt', 'todo'],
    ['/notes/archive.tar', 'archive.tar'],
    ['/notes/.md', 'MindMap'],
    [null, 'MindMap'],
    ['', 'MindMap'],
  ])('%s gives %s', (path, title) => {
    expect(mindTitleFor(path)).toBe(title);
  });
});

describe('guardedWriters', () => {
  function fakeStore(revision: number) {
    const state = {
      revision,
      bodies: [] as string[],
      folds: [] as ReadonlySet<string>[],
      setMarkdown(text: string) {
        state.bodies.push(text);
      },
      setFoldedKeys(keys: ReadonlySet<string>) {
        state.folds.push(keys);
      },
    };
    return { state, getState: () => state };
  }

  it('writes while the document the map was built for is shown, and nothing after a switch', () => {
    const store = fakeStore(4);
    const writers = guardedWriters(store, 4);
    writers.onChange('# A');
    writers.onFoldedKeysChange(new Set(['ROOT']));
    store.state.revision = 5;
    writers.onChange('# B');
    writers.onFoldedKeysChange(new Set());
    expect(store.state.bodies).toEqual(['# A']);
    expect(store.state.folds).toHaveLength(1);
  });
});

describe('mindThemeStyle', () => {
  it('maps the theme onto the map variables, with no tokens for the light default theme', () => {
    const light = mindThemeStyle({ editorTheme: 'default', editorThemeMode: 'light', editorThemePresets: [] });
    expect(light['--ql-bg']).toBe('var(--ed-bg)');
    expect(Object.keys(light).some((name) => name.startsWith('--ed-'))).toBe(false);
    const dark = mindThemeStyle({ editorTheme: 'default', editorThemeMode: 'dark', editorThemePresets: [] });
    expect(Object.keys(dark).some((name) => name.startsWith('--ed-'))).toBe(true);
  });
});
