// The Properties panel above the editor in the built interface: its text
// goes to the store while a saved file would keep it whole, a fence line
// is refused with a red frame and a reason while the text is kept as an
// unsaved change, and collapsed it counts the properties.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { useFileSession } from './fileSession';

const session = useFileSession();
const { harness } = session;

const frontmatter = (page: App['page']) => page.evaluate(() => window.__quilloraApp!.store.getState().frontmatter);

describe('Properties', () => {
  it('edits the frontmatter, refuses a fence line, counts the properties when collapsed; light and dark', async () => {
    session.app = await openDocument(harness, '---\ntitle: Plan\ntags: [a]\n---\n# Plan\n\nBody.\n');
    const { page } = session.app;
    await page.evaluate(() => window.__quilloraApp!.store.getState().setFrontmatterCollapsed(false));
    const area = page.locator('.fm-textarea');
    await expect.poll(() => area.inputValue()).toBe('title: Plan\ntags: [a]');

    await area.press('Control+End');
    await area.pressSequentially('\nowner: me');
    await expect.poll(() => frontmatter(page)).toBe('title: Plan\ntags: [a]\nowner: me');
    expect(await area.getAttribute('class')).toBe('fm-textarea');

    await area.pressSequentially('\n---');
    await expect.poll(() => area.getAttribute('class')).toBe('fm-textarea fm-invalid');
    expect(await frontmatter(page)).toBe('title: Plan\ntags: [a]\nowner: me\n--');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-invalid-light.png') });

    await area.press('Backspace');
    await area.press('Backspace');
    await area.press('Backspace');
    await expect.poll(() => area.getAttribute('class')).toBe('fm-textarea');
    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-dark.png') });

    await page.locator('.fm-header').click();
    await expect.poll(() => page.locator('.fm-count').textContent()).toBe('3');
    expect(await page.locator('.fm-textarea').count()).toBe(0);
    await page.locator('.fm-panel').hover();
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-collapsed-dark.png') });
    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('light'));
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-collapsed-light.png') });
  });

  it('keeps a refused text as an unsaved change: saves of the body leave it changed, and closing asks', async () => {
    const file = session.files.file('props.md');
    await writeFile(file, '---\ntitle: Plan\n---\n\n# Plan\n');
    const app = await session.harness.openApp({
      files: session.files,
      answers: { take_opened_file: { value: file }, keep_window_open: { value: null }, refuse_window_close: { value: null } },
    });
    session.app = app;
    const { page } = app;
    const field = (name: string) => page.evaluate((key) => (window.__quilloraApp!.store.getState() as unknown as Record<string, unknown>)[key], name);
    await expect.poll(() => field('filePath')).toBe(file);
    await page.evaluate(() => window.__quilloraApp!.store.getState().setFrontmatterCollapsed(false));
    const area = page.locator('.fm-textarea');
    await area.press('Control+End');
    await area.pressSequentially('\n---\nowner: me');
    await expect.poll(() => page.locator('.fm-refusal').textContent()).toBe(
      'A line holding only “---” would end the properties there, so this text cannot be saved yet. Change or remove that line.',
    );
    expect([await field('dirty'), await field('frontmatter'), await field('heldFrontmatter')]).toEqual([true, 'title: Plan\n--', 'title: Plan\n---\nowner: me']);

    await page.locator('.cm-line', { hasText: 'Plan' }).click();
    await page.keyboard.press('End');
    await page.keyboard.type('s');
    await expect.poll(() => readFile(file, 'utf8')).toBe('---\ntitle: Plan\n--\n---\n\n# Plans\n');
    expect(await field('dirty')).toBe(true);

    await page.evaluate(() => window.__quilloraApp!.store.getState().toggleMode());
    await page.evaluate(() => window.__quilloraApp!.store.getState().toggleMode());
    await expect.poll(() => page.locator('.fm-textarea').inputValue()).toBe('title: Plan\n---\nowner: me');
    expect(await page.locator('.fm-textarea').getAttribute('class')).toBe('fm-textarea fm-invalid');

    await app.emit('close-requested');
    await expect.poll(async () => (await app.standIn()).calls.map((c) => c.cmd)).toContain('refuse_window_close');
    expect(session.files.messages.map((m) => [m.message, m.buttons])).toContainEqual(['props.md has unsaved changes. Close it anyway?', 'YesNo']);
    expect(await field('heldFrontmatter')).toBe('title: Plan\n---\nowner: me');
  });
});
