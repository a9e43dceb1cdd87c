// The settings dialog and About in the built interface: the menu entries that
// open them, closing with Escape, language files, and the open-source list
// read from the interface's own assets with no network.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, REPO_ROOT, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

async function open(): Promise<App> {
  session.app = await openDocument(harness, '# Notes\n\nSome text.\n');
  return session.app;
}

async function chooseEntry(a: App, menu: string, id: string): Promise<void> {
  await a.page.locator(`.menubar-menu[data-menu="${menu}"] > .menubar-menu-title`).click();
  await a.page.locator(`.menubar-item[data-id="${id}"]`).click();
}

const heading = (a: App) => a.page.locator('.settings-header h2').textContent();
const dialogOpen = (a: App) => a.page.locator('.settings-overlay').count();

describe('opening the settings dialog', () => {
  it.each([
    ['file', 'file.settings', 'General'],
    ['theme', 'theme.customColor', 'Appearance'],
    ['help', 'help.about', 'About'],
  ])('%s › %s opens at %s, and again at it after another section was viewed', async (menu, id, section) => {
    const a = await open();
    await chooseEntry(a, menu, id);
    await expect(heading(a)).resolves.toBe(section);
    await a.page.locator('.settings-nav-item[data-section="files"]').click();
    await expect(heading(a)).resolves.toBe('Files');
    await a.page.locator('.modal-close').click();
    expect(await dialogOpen(a)).toBe(0);
    await chooseEntry(a, menu, id);
    await expect(heading(a)).resolves.toBe(section);
  });
});

describe('Escape', () => {
  it('closes the dialog from the image folder field, and nothing below sees the key', async () => {
    const a = await open();
    await a.page.evaluate(() => {
      const w = window as unknown as { seenBelow: string[] };
      w.seenBelow = [];
      document.addEventListener('keydown', (e) => w.seenBelow.push(`document:${e.key}`));
      document.querySelector('.cm-content')!.addEventListener('keydown', (e) => w.seenBelow.push(`editor:${(e as KeyboardEvent).key}`));
    });
    await chooseEntry(a, 'file', 'file.settings');
    await a.page.locator('.settings-nav-item[data-section="files"]').click();
    const field = a.page.locator('.setting-text');
    await field.fill('pictures');
    await expect(a.page.evaluate(() => window.__quilloraApp!.store.getState().imageSaveDir)).resolves.toBe('pictures');
    await field.press('Escape');
    expect(await dialogOpen(a)).toBe(0);
    await expect(a.page.evaluate(() => (window as unknown as { seenBelow: string[] }).seenBelow)).resolves.toEqual([]);
  });

  it('one press closes About and the update dialog its row opened above it', async () => {
    const a = await open();
    await chooseEntry(a, 'help', 'help.about');
    const row = a.page.locator('.setting-row[data-row="update.settings"] button');
    await expect(row.textContent()).resolves.toBe('Check for updates…');
    await row.click();
    // Whatever the stand-in host answers the check, the dialog stays open with the outcome.
    await expect.poll(() => a.page.locator('.upd-dialog').count()).toBe(1);
    await a.page.keyboard.press('Escape');
    expect(await dialogOpen(a)).toBe(0);
    expect(await a.page.locator('.upd-dialog').count()).toBe(0);
  });
});

describe('language files', () => {
  async function addFile(a: App, text: string): Promise<void> {
    await a.page.locator('.setting-row-buttons input[type="file"]').setInputFiles({ name: 'lang.json', mimeType: 'application/json', buffer: Buffer.from(text) });
  }
  const languageNames = (a: App) => a.page.locator('.setting-row[data-row="settings.language"] option').allTextContents();
  const removeButton = (a: App) => a.page.locator('.setting-row-buttons button[data-value="remove"]');

  it('a file coded "ko" replaces Korean and is shown; Remove gives English', async () => {
    const a = await open();
    await chooseEntry(a, 'file', 'file.settings');
    expect(await languageNames(a)).toContain('한국어');
    await addFile(a, JSON.stringify({ code: 'ko', name: 'Korean, mine', messages: { 'settings.title': 'Einstellungen' } }));
    await expect.poll(() => a.page.locator('.settings-title').textContent()).toBe('Einstellungen');
    const names = await languageNames(a);
    expect(names[1]).toBe('Korean, mine');
    expect(names).not.toContain('한국어');
    await expect(a.page.locator('.settings-header h2').textContent()).resolves.toBe('General');
    // The same file chosen again is read again: the second import replaces the first.
    await addFile(a, JSON.stringify({ code: 'ko', name: 'Korean, mine', messages: { 'settings.title': 'Réglages' } }));
    await expect.poll(() => a.page.locator('.settings-title').textContent()).toBe('Réglages');
    await removeButton(a).click();
    await expect.poll(() => a.page.locator('.settings-title').textContent()).toBe('Settings');
    expect((await languageNames(a))[1]).toBe('한국어');
    expect(await removeButton(a).count()).toBe(0);
  });

  it.each([
    ['text that is not JSON', '{ nope', /JSON/],
    ['JSON without messages', '{"code":"fr","name":"Français"}', /^Invalid language file: need \{ code, name, messages \}$/],
  ])('%s shows its failure under the buttons', async (_, text, message) => {
    const a = await open();
    await chooseEntry(a, 'file', 'file.settings');
    await addFile(a, text);
    await expect.poll(() => a.page.locator('.theme-import-error').textContent()).toMatch(message);
    expect(await removeButton(a).count()).toBe(0);
  });
});

describe('the open-source list', () => {
  it('loads without the network, and " mit " passes as many packages as jq counts', async () => {
    const a = await open();
    const outside: string[] = [];
    await a.page.route(
      (url) => !url.href.startsWith(harness.baseUrl),
      (route) => {
        outside.push(route.request().url());
        return route.abort();
      },
    );
    await chooseEntry(a, 'help', 'help.about');
    await expect(a.page.locator('.about-name .setting-name').textContent()).resolves.toBe('Quillora 0.5.27');
    await a.page.locator('.setting-row[data-row="about.oss"] button').click();
    const count = a.page.locator('.oss-count');
    await count.waitFor();
    const list = path.join(REPO_ROOT, 'dist', 'third-party-licenses.json');
    const jq = (filter: string) => Number(execFileSync('jq', [filter, list], { encoding: 'utf8' }).trim());
    expect(await count.textContent()).toBe(`${jq('.packages | length')} packages`);
    await a.page.locator('.oss-filter').fill(' mit ');
    const mit = jq('[.packages[] | select((.name | ascii_downcase | contains("mit")) or (.license | ascii_downcase | contains("mit")))] | length');
    expect(mit).toBeGreaterThan(0);
    await expect.poll(() => count.textContent()).toBe(`${mit} packages`);
    expect(await a.page.locator('.oss-item').count()).toBe(mit);
    await a.page.locator('.oss-filter').fill('no package is called this');
    await expect.poll(() => count.textContent()).toBe('0 packages');
    await a.page.locator('.oss-filter').fill('react');
    const react = a.page.locator('.oss-item', { has: a.page.locator('.oss-name', { hasText: /^react$/ }) });
    await react.locator('summary').click();
    await expect(react.locator('.oss-text').first().textContent()).resolves.toMatch(/MIT License/);
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'about-open-entry.png') });
    expect(outside).toEqual([]);
  });

  it('hiding and showing keeps the filter; leaving About starts it hidden again', async () => {
    const a = await open();
    await chooseEntry(a, 'help', 'help.about');
    const toggle = a.page.locator('.setting-row[data-row="about.oss"] button');
    await toggle.click();
    await a.page.locator('.oss-filter').fill('mermaid');
    await toggle.click();
    expect(await a.page.locator('.oss-list').count()).toBe(0);
    await toggle.click();
    await expect(a.page.locator('.oss-filter').inputValue()).resolves.toBe('mermaid');
    await a.page.locator('.settings-nav-item[data-section="general"]').click();
    await a.page.locator('.settings-nav-item[data-section="about"]').click();
    expect(await a.page.locator('.oss-list').count()).toBe(0);
    await expect(toggle.textContent()).resolves.toBe('Show');
  });
});

describe('the layout', () => {
  /** Rows of the section shown whose control overlaps its label or leaves the row. */
  const crowdedRows = (a: App) =>
    a.page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>('.settings-body .setting-row')].flatMap((row) => {
        const label = row.querySelector('.setting-label')?.getBoundingClientRect();
        // What the control draws: its buttons, fields and values, which may spill out of the control's own box.
        const parts = [...row.querySelectorAll('.setting-control :is(button, input, select, span)')].map((part) => part.getBoundingClientRect());
        if (!label) return [];
        const box = row.getBoundingClientRect();
        const crowded = parts.some(
          (part) =>
            (part.left < label.right && label.left < part.right && part.top < label.bottom && label.top < part.bottom) ||
            part.left < box.left - 0.5 ||
            part.right > box.right + 0.5,
        );
        return crowded ? [row.dataset.row] : [];
      }),
    );

  it('in a window 560 px wide every control fits beside its label or goes under it', async () => {
    const a = await open();
    await a.page.setViewportSize({ width: 560, height: 700 });
    await chooseEntry(a, 'file', 'file.settings');
    for (const section of ['general', 'appearance', 'mindmap', 'files']) {
      await a.page.locator(`.settings-nav-item[data-section="${section}"]`).click();
      await a.page.locator(`.settings-body[data-section="${section}"]`).waitFor();
      expect(await crowdedRows(a), section).toEqual([]);
    }
    await a.page.locator('.settings-nav-item[data-section="appearance"]').click();
    // The swatches go under the description; a switch stays beside its label.
    const placed = await a.page.evaluate(() =>
      ['settings.themeColor', 'settings.showBanner'].map((name) => {
        const row = document.querySelector(`.setting-row[data-row="${name}"]`)!;
        return row.querySelector('.setting-control')!.getBoundingClientRect().top >= row.querySelector('.setting-desc')!.getBoundingClientRect().bottom;
      }),
    );
    expect(placed).toEqual([true, false]);
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'settings-appearance-narrow.png') });
  });

  it('in a wide window the rows keep to their column and the whole panel scrolls, its scroll bar at the window edge', async () => {
    const a = await open();
    await a.page.setViewportSize({ width: 1400, height: 500 });
    await chooseEntry(a, 'file', 'file.settings');
    await a.page.locator('.settings-nav-item[data-section="appearance"]').click();
    const layout = await a.page.evaluate(() => {
      const body = document.querySelector<HTMLElement>('.settings-body[data-section="appearance"]')!;
      const row = body.querySelector('.setting-row')!.getBoundingClientRect();
      return { scrolls: body.scrollHeight > body.clientHeight, edge: Math.round(body.getBoundingClientRect().right), width: window.innerWidth, row: row.width };
    });
    expect(layout).toMatchObject({ scrolls: true, edge: layout.width });
    expect(layout.row).toBeLessThanOrEqual(720);
    expect(await crowdedRows(a)).toEqual([]);
  });
});

describe('how the sections look', () => {
  it('each section in light and dark', async () => {
    const a = await open();
    await chooseEntry(a, 'file', 'file.settings');
    for (const mode of ['light', 'dark'] as const) {
      await a.page.evaluate((m) => window.__quilloraApp!.store.getState().setEditorThemeMode(m), mode);
      for (const section of ['general', 'appearance', 'mindmap', 'files', 'about']) {
        await a.page.locator(`.settings-nav-item[data-section="${section}"]`).click();
        await a.page.locator(`.settings-body[data-section="${section}"]`).waitFor();
        await a.page.screenshot({ path: path.join(RESULTS_DIR, `settings-${section}-${mode}.png`) });
      }
    }
  });
});
