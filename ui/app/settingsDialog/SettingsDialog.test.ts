// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { runAction } from '../actions';
import { useFreshStore } from '../store/testStore';
import { setSettingsOpener } from './openSettings';
import { SettingsDialog } from './SettingsDialog';
import type { GeometryHost } from './geometrySwitch';
import type { SettingsSectionId } from './sections';

const { state, storage } = useFreshStore(() => ({ startWithExample: 'false' }));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const geometry: GeometryHost = { get: () => Promise.resolve(false), set: () => Promise.resolve(null) };
let root: Root;
let onClose: ReturnType<typeof vi.fn<() => void>>;

function show(initialSection?: SettingsSectionId) {
  act(() => root.render(createElement(SettingsDialog, { initialSection, onClose, geometry })));
}

const q = <T extends Element = HTMLElement>(selector: string) => document.querySelector<T>(selector);
const row = (key: string) => q(`.setting-row[data-row="${key}"]`);
const heading = () => q('.settings-header h2')?.textContent;

beforeEach(() => {
  onClose = vi.fn<() => void>();
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => act(() => root.unmount()));

describe('the settings dialog', () => {
  it.each([
    [undefined, 'General'],
    ['files', 'Files'],
    ['about', 'About'],
    ['themes', 'Themes'],
    ['effects', 'Effects'],
  ] as const)('opened at %s shows %s', (section, title) => {
    show(section);
    expect(heading()).toBe(title);
  });

  it('lists the sections it can show, and a click makes one current', () => {
    show();
    const items = [...document.querySelectorAll<HTMLElement>('.settings-nav-item')];
    expect(items.map((item) => item.dataset.section)).toEqual(['general', 'appearance', 'themes', 'stickers', 'effects', 'mindmap', 'files', 'about']);
    act(() => items.find((item) => item.dataset.section === 'mindmap')!.click());
    expect(heading()).toBe('Mindmap');
    expect(q('.settings-nav-item.active')?.dataset.section).toBe('mindmap');
  });

  it('a switch applies at once and follows changes made elsewhere', () => {
    show('appearance');
    const toggle = () => row('settings.showBanner')!.querySelector<HTMLButtonElement>('[role="switch"]')!;
    const before = state().showBanner;
    act(() => toggle().click());
    expect(state().showBanner).toBe(!before);
    expect(storage().getItem('quillora.showBanner')).toBe(String(!before));
    act(() => state().setShowBanner(before));
    expect(toggle().getAttribute('aria-checked')).toBe(String(before));
  });

  it('a segmented choice and a slider write their settings', () => {
    show('mindmap');
    act(() => row('settings.direction')!.querySelector<HTMLButtonElement>('[data-value="fishbone"]')!.click());
    expect(state().mindDirectionDefault).toBe('fishbone');
    const slider = row('settings.vSpacing')!.querySelector<HTMLInputElement>('input[type="range"]')!;
    expect([slider.min, slider.max, slider.step]).toEqual(['4', '80', '2']);
  });

  it('typing in the image folder stores each text, the empty one too', () => {
    show('files');
    const field = q<HTMLInputElement>('.setting-text')!;
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    for (const text of ['img', '']) {
      act(() => {
        setValue.call(field, text);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      });
      expect(state().imageSaveDir).toBe(text);
    }
  });

  it('Escape closes it from a text field, and the page below never sees the key', () => {
    show('files');
    const below = vi.fn();
    document.addEventListener('keydown', below);
    const field = q<HTMLInputElement>('.setting-text')!;
    field.focus();
    act(() => {
      field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    });
    document.removeEventListener('keydown', below);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(below).not.toHaveBeenCalled();
  });

  it('the close button closes it', () => {
    show();
    act(() => q<HTMLButtonElement>('.modal-close')!.click());
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('the menu entries that open it', () => {
  it.each([
    ['file.settings', 'general'],
    ['theme.customColor', 'appearance'],
    ['theme.manage', 'themes'],
    ['help.about', 'about'],
    ['fx.openSettings', 'effects'],
  ])('%s opens %s', (id, section) => {
    const opened: string[] = [];
    const stop = setSettingsOpener((s) => opened.push(s));
    expect(runAction(id)).toBe(true);
    stop();
    expect(opened).toEqual([section]);
  });
});
