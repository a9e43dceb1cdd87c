// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../../app/store/testStore';
import { themeFileText } from '../themeFile';
import { defaultDarkTokens, defaultLightTokens, type ThemePreset } from '../tokens';
import { ThemeManager } from './ThemeManager';

const { state } = useFreshStore();
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
beforeEach(() => {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root.render(createElement(ThemeManager)));
});
afterEach(() => {
  act(() => root.unmount());
  document.body.innerHTML = '';
});

const q = <T extends Element = HTMLElement>(selector: string) => document.querySelector<T>(selector);
const qa = <T extends Element = HTMLElement>(selector: string) => [...document.querySelectorAll<T>(selector)];
const click = (selector: string) => act(() => q<HTMLButtonElement>(selector)!.click());
const entry = (id: string) => `.theme-item[data-theme-id="${id}"]`;
const activeIds = () => qa('.theme-item.active').map((item) => item.dataset.themeId);
const tokenRow = (key: string) => `.token-row[data-token="${key}"]`;

function type(field: HTMLInputElement | HTMLSelectElement, value: string) {
  const proto = field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  act(() => {
    Object.getOwnPropertyDescriptor(proto, 'value')!.set!.call(field, value);
    field.dispatchEvent(new Event(field instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  });
}

function preset(id: string, name: string, builtin = false): ThemePreset {
  return { id, name, tokens: { ...defaultLightTokens, bg: '#fdf6e3' }, dark: { ...defaultDarkTokens }, builtin };
}

/** Chooses `file` in the import's file chooser and waits for its reading. */
async function importFile(file: File) {
  const input = q<HTMLInputElement>('input[type="file"]')!;
  const chooser = vi.spyOn(input, 'click').mockImplementation(() => {});
  click('[data-action="import"]');
  expect(chooser).toHaveBeenCalledTimes(1);
  chooser.mockRestore();
  Object.defineProperty(input, 'files', { value: [file], configurable: true });
  await act(async () => {
    input.dispatchEvent(new Event('change', { bubbles: true }));
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

describe('the theme list', () => {
  it('picks the default theme and presets, and marks the current one', () => {
    act(() => state().addEditorThemePreset(preset('p1', 'Paper')));
    expect(activeIds()).toEqual(['p1']);
    click(`${entry('default')} .theme-pick`);
    expect(state().editorTheme).toBe('default');
    expect(activeIds()).toEqual(['default']);
    click(`${entry('p1')} .theme-pick`);
    expect(state().editorTheme).toBe('p1');
  });

  it('switches the mode with its two buttons', () => {
    click('[data-row="tm.mode"] [data-value="dark"]');
    expect(state().editorThemeMode).toBe('dark');
    expect(q('[data-row="tm.mode"] .active')?.dataset.value).toBe('dark');
  });

  it('shows Reset for built-in presets only', () => {
    act(() => {
      state().addEditorThemePreset(preset('b1', 'Shipped', true));
      state().addEditorThemePreset(preset('u1', 'Mine'));
    });
    expect(qa('[data-action="reset"]').map((b) => b.closest<HTMLElement>('.theme-item')!.dataset.themeId)).toEqual(['b1']);
  });

  it('deleting the current preset returns to the default theme and closes its editor', () => {
    act(() => state().addEditorThemePreset(preset('p1', 'Paper')));
    click(`${entry('p1')} [data-action="edit"]`);
    expect(q('.token-editor')).not.toBeNull();
    click(`${entry('p1')} [data-action="delete"]`);
    expect(state().editorThemePresets).toEqual([]);
    expect(state().editorTheme).toBe('default');
    expect(q('.token-editor')).toBeNull();
  });
});

describe('new, duplicate and edit', () => {
  it('a new theme has the default looks, becomes current and opens in the mode shown', () => {
    act(() => state().setEditorThemeMode('dark'));
    click('[data-action="new"]');
    const [made] = state().editorThemePresets;
    expect(made).toMatchObject({ name: 'New theme', tokens: defaultLightTokens, dark: defaultDarkTokens });
    expect(made!.id).toMatch(/^t[0-9a-z]+$/);
    expect(state().editorTheme).toBe(made!.id);
    expect(q('.token-editor')?.dataset.preset).toBe(made!.id);
    expect(q('.token-variant-bar .active')?.dataset.value).toBe('dark');
  });

  it('a duplicate copies both variants under a new id, never as built-in', () => {
    act(() => state().addEditorThemePreset(preset('b1', 'Paper', true)));
    click(`${entry('b1')} [data-action="duplicate"]`);
    const copy = state().editorThemePresets[1]!;
    expect(copy).toEqual({ id: copy.id, name: 'Paper copy', tokens: preset('b1', '').tokens, dark: defaultDarkTokens });
    expect(copy.id).not.toBe('b1');
    expect(state().editorTheme).toBe(copy.id);
  });

  it('Edit opens and closes the token editor', () => {
    act(() => state().addEditorThemePreset(preset('p1', 'Paper')));
    click(`${entry('p1')} [data-action="edit"]`);
    expect(q(`${entry('p1')} [data-action="edit"]`)?.textContent).toBe('Close');
    click(`${entry('p1')} [data-action="edit"]`);
    expect(q('.token-editor')).toBeNull();
  });

  it('stores every edit as typed in the variant edited, without changing the mode', () => {
    act(() => state().addEditorThemePreset(preset('p1', 'Paper')));
    click(`${entry('p1')} [data-action="edit"]`);
    type(q<HTMLInputElement>('[data-field="name"]')!, '');
    type(q<HTMLInputElement>(`${tokenRow('bg')} .token-text`)!, 'rgb(1, 2, 3)');
    expect(q<HTMLInputElement>(`${tokenRow('bg')} .token-color`)!.value).toBe('#ffffff');
    click('.token-variant-bar [data-value="dark"]');
    type(q<HTMLInputElement>(`${tokenRow('accent')} .token-color`)!, '#112233');
    type(q<HTMLInputElement>(`${tokenRow('link')} .token-text`)!, 'red; background: url(x)');
    const edited = state().editorThemePresets[0]!;
    expect(edited.name).toBe('');
    expect(edited.tokens.bg).toBe('rgb(1, 2, 3)');
    expect(edited.dark).toEqual({ ...defaultDarkTokens, accent: '#112233', link: 'red; background: url(x)' });
    expect(state().editorThemeMode).toBe('light');
    expect(q<HTMLInputElement>(`${tokenRow('link')} .token-text`)!.placeholder).toBe('Inherits accent');
  });

  it.each([
    ['dark', 'Copy from light', 'dark'],
    ['light', 'Copy from dark', 'tokens'],
  ] as const)('editing %s, "%s" replaces %s with the other variant', (variant, label, replaced) => {
    act(() => state().addEditorThemePreset(preset('p1', 'Paper')));
    click(`${entry('p1')} [data-action="edit"]`);
    click(`.token-variant-bar [data-value="${variant}"]`);
    expect(q('.token-variant-copy')?.textContent).toBe(label);
    click('.token-variant-copy');
    const edited = state().editorThemePresets[0]!;
    expect(edited[replaced]).toEqual(replaced === 'dark' ? edited.tokens : edited.dark);
    expect(edited.tokens.bg).toBe(variant === 'dark' ? '#fdf6e3' : defaultDarkTokens.bg);
  });
});

describe('the font-stack picker', () => {
  const fontRows = () => qa<HTMLSelectElement>(`${tokenRow('codeFont')} .font-select`);

  it('marks families the host does not list, adds sans-serif and keeps the quoting', async () => {
    act(() => state().addEditorThemePreset({ ...preset('p1', 'Paper'), tokens: { ...defaultLightTokens, codeFont: '"Fira Code", monospace' } }));
    click(`${entry('p1')} [data-action="edit"]`);
    await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(fontRows().map((s) => [s.value, s.className])).toEqual([
      ['Fira Code', 'font-select missing'],
      ['monospace', 'font-select'],
    ]);
    expect(fontRows()[0]!.options[0]!.textContent).toBe('Fira Code (not installed)');
    type(fontRows()[0]!, 'serif');
    expect(state().editorThemePresets[0]!.tokens.codeFont).toBe('serif, monospace');
    click(`${tokenRow('codeFont')} .font-stack-add`);
    expect(state().editorThemePresets[0]!.tokens.codeFont).toBe('serif, monospace, sans-serif');
    act(() => qa<HTMLButtonElement>(`${tokenRow('codeFont')} .font-stack-del`)[1]!.click());
    expect(state().editorThemePresets[0]!.tokens.codeFont).toBe('serif, sans-serif');
  });
});

describe('import and export', () => {
  it('imports a theme file twice: two presets, the second current, with the note', async () => {
    const text = themeFileText({ name: 'Paper', tokens: preset('', '').tokens, dark: defaultDarkTokens });
    await importFile(new File([text], 'paper.qltheme.json'));
    await importFile(new File([text], 'paper.qltheme.json'));
    const [first, second] = state().editorThemePresets;
    expect([first!.name, second!.name]).toEqual(['Paper', 'Paper']);
    expect(first!.id).not.toBe(second!.id);
    expect(state().editorTheme).toBe(second!.id);
    expect(q('.token-editor')?.dataset.preset).toBe(second!.id);
    expect(q('.theme-import-note')?.textContent).toBe('Imported as a Quillora theme.');
    expect(q<HTMLInputElement>('input[type="file"]')!.value).toBe('');
  });

  it.each([
    ['{ no json', 'a.css', 'Import failed: Not a valid Quillora theme file.'],
    ['{"quillora_theme":"1","tokens":{}}', 'a.json', 'Import failed: Not a valid Quillora theme file.'],
    ['p { color: red }', 'a.css', 'Import failed: No theme found in this file. Is it a Quillora, Typora or Obsidian theme?'],
  ])('%j fails with the error line and changes nothing', async (text, name, line) => {
    act(() => state().addEditorThemePreset(preset('p1', 'Paper')));
    await importFile(new File([text], name));
    expect(q('.theme-import-error')?.textContent).toBe(line);
    expect(q('.theme-import-note')).toBeNull();
    expect(state().editorThemePresets.map((p) => p.id)).toEqual(['p1']);
    expect(state().editorTheme).toBe('p1');
  });

  it('a file that cannot be read shows the read error', async () => {
    const file = new File(['x'], 'a.css');
    vi.spyOn(file, 'text').mockRejectedValue(undefined);
    await importFile(file);
    expect(q('.theme-import-error')?.textContent).toBe('Import failed: Could not read the theme.');
  });

  it('exports a preset as a JSON download named after it, released at once', async () => {
    act(() => state().addEditorThemePreset({ ...preset('p1', 'My/theme'), dark: { ...defaultDarkTokens, bg: '#000000' } }));
    const blobs: Blob[] = [];
    const create = vi.fn((blob: Blob) => (blobs.push(blob), 'blob:theme'));
    const revoke = vi.fn();
    Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke });
    const links: HTMLAnchorElement[] = [];
    const clicked = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      links.push(this);
      expect(revoke).not.toHaveBeenCalled();
    });
    click(`${entry('p1')} [data-action="export"]`);
    clicked.mockRestore();
    expect(links.map((a) => [a.download, a.href])).toEqual([['My_theme.qltheme.json', 'blob:theme']]);
    expect(revoke).toHaveBeenCalledWith('blob:theme');
    expect(blobs[0]!.type).toBe('application/json');
    const file = JSON.parse(await blobs[0]!.text());
    expect(file).toEqual({ quillora_theme: 1, name: 'My/theme', tokens: preset('', '').tokens, dark: { ...defaultDarkTokens, bg: '#000000' } });
  });
});
