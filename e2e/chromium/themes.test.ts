// The Themes section of the settings dialog in the built interface: a theme
// file imported, edited, duplicated, picked and deleted, with the editor
// following every change, in the light and the dark mode.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const OBSIDIAN = `.theme-light { --background-primary: #fdf6e3; --text-normal: #586e75; --interactive-accent: #b58900; }
.theme-dark { --background-primary: #002b36; --text-normal: #93a1a1; --interactive-accent: #2aa198; }`;

/** The editor container's inline value of a token property ("" when unset). */
const editorToken = (a: App, property: string) =>
  a.page.evaluate((name) => document.querySelector<HTMLElement>('.editor-wrap')!.style.getPropertyValue(name), property);
const presets = (a: App) =>
  a.page.evaluate(() => window.__quilloraApp!.store.getState().editorThemePresets.map((p) => ({ id: p.id, name: p.name, bg: p.tokens.bg })));
const current = (a: App) => a.page.evaluate(() => window.__quilloraApp!.store.getState().editorTheme);

async function openThemes(a: App): Promise<void> {
  await a.page.locator('.menubar-menu[data-menu="theme"] > .menubar-menu-title').click();
  await a.page.locator('.menubar-item[data-id="theme.manage"]').click();
  await expect.poll(() => a.page.locator('.settings-header h2').textContent()).toBe('Themes');
}

describe('the Themes section', () => {
  it('imports, edits, duplicates, picks and deletes, and the editor follows', async () => {
    const a = (session.app = await openDocument(harness, '# Notes\n\n> A quote with `code`.\n\n- [ ] a task\n'));
    await openThemes(a);
    const fileInput = a.page.locator('.theme-toolbar input[type="file"]');

    await fileInput.setInputFiles({ name: 'Solarized.css', mimeType: 'text/css', buffer: Buffer.from(OBSIDIAN) });
    await expect.poll(() => a.page.locator('.theme-import-note').textContent()).toBe('Imported as a Obsidian theme.');
    const [imported] = await presets(a);
    expect(imported).toMatchObject({ name: 'Solarized', bg: '#fdf6e3' });
    expect(await current(a)).toBe(imported!.id);
    expect(await editorToken(a, '--ed-bg')).toBe('#fdf6e3');

    // A broken file: the error line, and nothing else changes.
    await fileInput.setInputFiles({ name: 'broken.json', mimeType: 'application/json', buffer: Buffer.from('{ "quillora_theme": 1,') });
    await expect.poll(() => a.page.locator('.theme-import-error').textContent()).toBe('Import failed: Not a valid Quillora theme file.');
    expect(await a.page.locator('.theme-import-note').count()).toBe(0);
    expect(await presets(a)).toHaveLength(1);

    // Edit: the imported preset is open; a typed colour shows in the editor at once.
    // Typed text reaches the page as one property's value only: what would break out of it is refused there.
    await a.page.locator('.token-row[data-token="bg"] .token-text').fill('#123456; background-image: url(x)');
    expect((await presets(a))[0]!.bg).toBe('#123456; background-image: url(x)');
    expect(await a.page.evaluate(() => getComputedStyle(document.querySelector('.editor-wrap')!).backgroundImage)).toBe('none');
    expect(await editorToken(a, '--ed-bg')).not.toContain('url');
    await a.page.locator('.token-row[data-token="bg"] .token-text').fill('#eee8d5');
    await expect.poll(() => editorToken(a, '--ed-bg')).toBe('#eee8d5');
    await a.page.locator('.token-editor [data-field="name"]').fill('Paper');
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'themes-manager-light.png') });

    // Dark mode shows the dark variant.
    await a.page.locator('[data-row="tm.mode"] button[data-value="dark"]').click();
    await expect.poll(() => editorToken(a, '--ed-bg')).toBe('#002b36');
    await expect(a.page.locator('.token-variant-copy').textContent()).resolves.toBe('Copy from dark');
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'themes-manager-dark.png') });

    await a.page.locator(`.theme-item[data-theme-id="${imported!.id}"] [data-action="duplicate"]`).click();
    const [, copy] = await presets(a);
    expect(copy).toMatchObject({ name: 'Paper copy', bg: '#eee8d5' });
    expect(await current(a)).toBe(copy!.id);

    // Pick the default theme, then the first preset again.
    await a.page.locator('.theme-item[data-theme-id="default"] .theme-pick').click();
    expect(await current(a)).toBe('default');
    await expect.poll(() => editorToken(a, '--ed-accent')).toBe('');
    await a.page.locator(`.theme-item[data-theme-id="${imported!.id}"] .theme-pick`).click();
    await expect.poll(() => editorToken(a, '--ed-accent')).toBe('#2aa198');

    // Deleting the current preset returns to the default theme.
    await a.page.locator(`.theme-item[data-theme-id="${imported!.id}"] [data-action="delete"]`).click();
    expect(await presets(a)).toEqual([copy]);
    expect(await current(a)).toBe('default');
    await a.page.locator('.modal-close').click();
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'themes-editor-default-dark.png') });
  });
});
