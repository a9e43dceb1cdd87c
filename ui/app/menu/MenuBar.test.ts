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

describe('a recent file entry', () => {
  /** Opens File › Open recent and gives the entry of its one recent file. */
  function recentEntry(): HTMLButtonElement {
    act(() => state().addRecentFile('/d/notes.md'));
    act(() => (document.querySelector('.menubar-menu[data-menu="file"] > .menubar-menu-title') as HTMLButtonElement).click());
    return document.querySelector('.menubar-submenu[data-id="file.recent"] .menubar-subdropdown .menubar-item') as HTMLButtonElement;
  }
  // React makes its leave events from "pointerout" towards the element the pointer went to.
  const pointer = (target: Element, type: string) =>
    act(() => void target.dispatchEvent(new MouseEvent(type, { bubbles: true, relatedTarget: document.body })));

  // The system shows a title again when the pointer moves during a press; the entry's click closes the menu,
  // and a tooltip shown then would stay on screen.
  it.each(['pointerup', 'pointerout', 'pointercancel'])('shows its path as title except while pressed, until %s', (release) => {
    const entry = recentEntry();
    expect(entry.title).toBe('/d/notes.md');
    pointer(entry, 'pointerdown');
    expect(entry.hasAttribute('title')).toBe(false);
    pointer(entry, release);
    expect(entry.title).toBe('/d/notes.md');
  });
});
