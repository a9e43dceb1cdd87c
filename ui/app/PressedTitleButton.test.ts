// @vitest-environment jsdom
import { act, createElement, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { StickersSection } from '../effects/stickers/StickersSection';
import { SettingsDialog } from './settingsDialog/SettingsDialog';
import { TabBar } from './shell/TabBar';
import { useFreshStore } from './store/testStore';

const { state } = useFreshStore(() => ({ windowMode: 'tab', startWithExample: 'false' }));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
// jsdom lays nothing out; the tab bar keeps its active tab in view.
Element.prototype.scrollIntoView = () => {};

let root: Root;
beforeEach(() => {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => act(() => root.unmount()));

const pointer = (target: Element, type: string) => act(() => void target.dispatchEvent(new MouseEvent(type, { bubbles: true })));
const geometry = { get: () => Promise.resolve(false), set: () => Promise.resolve(null) };

// The system shows the nearest title again when the pointer moves during a press; these controls
// go away or move on their click, and a tooltip shown then would stay on screen.
describe('a control that goes away or moves on its click', () => {
  it.each<[string, () => ReactElement, string]>([
    ['the tab close button', () => createElement(TabBar), '.tab.active .tab-close'],
    ['the new tab button', () => createElement(TabBar), '.tab-new'],
    ['the unsaved mark of a tab (a middle press on it closes the tab)', () => createElement(TabBar), '.tab.active .tab-dirty'],
    ['the settings dialog close', () => createElement(SettingsDialog, { onClose: () => {}, geometry }), '.settings-header .modal-close'],
    ['a sticker remove button', () => createElement(StickersSection), '.sticker-cell .sticker-del'],
  ])('%s shows no title while pressed', (_, view, selector) => {
    state().addStickers([{ id: 's1', name: 'cat.png', dataUrl: 'data:image/png;base64,' }]);
    state().setMarkdown('changed');
    act(() => root.render(view()));
    const control = document.querySelector(selector)!;
    const title = control.getAttribute('title');
    expect(title).toBeTruthy();
    pointer(control, 'pointerdown');
    expect(control.closest('[title]')).toBeNull();
    pointer(control, 'pointerup');
    expect(control.getAttribute('title')).toBe(title);
  });
});
