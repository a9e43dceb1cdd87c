// @vitest-environment jsdom
import { act, createElement, Profiler } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { MenuBar } from './MenuBar';

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let renders = 0;
beforeEach(() => {
  renders = 0;
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root.render(createElement(Profiler, { id: 'bar', onRender: () => renders++ }, createElement(MenuBar))));
});
afterEach(() => act(() => root.unmount()));

describe('the bar draws again only for the fields it shows', () => {
  it('typing into a changed document does not draw it', () => {
    act(() => state().setMarkdown('a'));
    expect(document.querySelector('.dirty-dot')).not.toBeNull();
    const before = renders;
    act(() => {
      state().setMarkdown('ab');
      state().setMarkdown('abc');
    });
    act(() => state().setMarkdown('abcd'));
    expect(renders).toBe(before);
  });

  it.each([
    ['a recent file', () => state().addRecentFile('/d/a.md')],
    ['the effect', () => state().setBgEffect('snow')],
    ['the view', () => state().setMode('mindmap')],
  ])('a change of %s draws it', (_, change) => {
    const before = renders;
    act(change);
    expect(renders).toBe(before + 1);
  });

  it('shows the document name and "Untitled" without a path', () => {
    expect(document.querySelector('.menubar-title')?.textContent).toBe('Untitled');
    act(() => state().openInTab('/d/notes.md', 'x'));
    expect(document.querySelector('.menubar-title')?.textContent).toBe('notes.md');
  });
});
