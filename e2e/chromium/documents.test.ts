// The main road of documents on disk, in the built interface, with a host
// whose file system is a real temporary folder.
import { readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { RESULTS_DIR, type App } from './harness';
import { useFileSession } from './fileSession';

const session = useFileSession();

/**
 * Opens the interface with only `settings` in local storage (by setting name;
 * the browser profile is shared by the tests) and the host keeping `opened`.
 */
async function openWith(opened: string | null, settings: Record<string, string> = {}, query = ''): Promise<App> {
  const page = await session.harness.openApp({ files: session.files, query, answers: { take_opened_file: { value: null } } });
  session.app = page;
  await page.page.evaluate((entries) => {
    localStorage.clear();
    for (const [name, value] of Object.entries(entries)) localStorage.setItem(`quillora.${name}`, value);
  }, settings);
  await page.close();
  session.app = await session.harness.openApp({ files: session.files, query, answers: { take_opened_file: { value: opened } } });
  await session.app.page.waitForFunction(() => window.__quilloraApp !== undefined);
  return session.app;
}

const state = (page: App['page'], field: string) =>
  page.evaluate((name) => (window.__quilloraApp!.store.getState() as unknown as Record<string, unknown>)[name], field);

const read = (file: string) => readFile(file, 'utf8');

describe('documents on disk', () => {
  it('a CRLF file changed through the store is saved by itself with CRLF kept', async () => {
    const file = session.files.file('crlf.md');
    await writeFile(file, '# Title\r\n\r\nfirst line\r\n');
    const { page } = await openWith(file);
    await expect.poll(() => page.title()).toBe('crlf.md - Quillora');

    await page.evaluate(() => {
      const { getState } = window.__quilloraApp!.store;
      getState().setMarkdown(`${getState().markdown}second line\n`);
    });
    await expect.poll(() => read(file)).toBe('# Title\r\n\r\nfirst line\r\nsecond line\r\n');
    await expect.poll(() => state(page, 'dirty')).toBe(false);
  });

  it('Ctrl+S with naming by heading renames the file; an existing file of that name is never overwritten', async () => {
    const file = session.files.file('draft.md');
    await writeFile(file, '# draft\n');
    const { page } = await openWith(file, { syncHeadingFilename: 'true' });
    await expect.poll(() => state(page, 'filePath')).toBe(file);

    await page.evaluate(() => window.__quilloraApp!.store.getState().setMarkdown('# Trip **plan**: May\n'));
    await page.keyboard.press('Control+s');
    const renamed = session.files.file('Trip plan May.md');
    await expect.poll(() => state(page, 'filePath')).toBe(renamed);
    expect((await readdir(session.files.root)).sort()).toEqual(['Trip plan May.md']);
    expect(await read(renamed)).toBe('# Trip **plan**: May\n');
    await expect.poll(() => page.title()).toBe('Trip plan May.md - Quillora');

    await writeFile(session.files.file('Taken.md'), 'precious');
    await page.evaluate(() => window.__quilloraApp!.store.getState().setMarkdown('# Taken\n'));
    await page.keyboard.press('Control+s');
    await expect.poll(() => state(page, 'dirty')).toBe(false);
    expect(await read(session.files.file('Taken.md'))).toBe('precious');
    expect(await read(renamed)).toBe('# Taken\n');
    await expect(state(page, 'filePath')).resolves.toBe(renamed);
  });

  it('a missing recent file gives the "File not found" warning and leaves the list', async () => {
    const gone = session.files.file('gone.md');
    const { page } = await openWith(null, { recentFiles: JSON.stringify([gone]) });
    await page.evaluate((p) => window.__quilloraApp!.files.openRecentFile(p), gone);
    expect(session.files.messages).toEqual([{ message: `File not found:\n${gone}`, title: 'Quillora', kind: 'warning', buttons: 'Ok' }]);
    await expect(state(page, 'recentFiles')).resolves.toEqual([]);
  });

  it('three tabs: clicking selects, closing the active one activates its right neighbour', async () => {
    const names = ['one.md', 'two.md', 'three.md'];
    for (const name of names) await writeFile(session.files.file(name), `# ${name}\n`);
    const { page } = await openWith(null, { windowMode: 'tab', startWithExample: 'false' });
    for (const name of names) await page.evaluate((p) => window.__quilloraApp!.files.openFile(p), session.files.file(name));

    const titles = () => page.locator('.tab .tab-title').allTextContents();
    const active = () => page.locator('.tab.active .tab-title').textContent();
    await expect.poll(titles).toEqual(names);
    await expect(active()).resolves.toBe('three.md');
    await page.locator('.tab', { hasText: 'two.md' }).click();
    await expect.poll(active).toBe('two.md');
    await expect(page.locator('.tab.active').getAttribute('aria-selected')).resolves.toBe('true');
    await page.locator('.tab.active .tab-close').click();
    await expect.poll(titles).toEqual(['one.md', 'three.md']);
    await expect(active()).resolves.toBe('three.md');
    await expect(state(page, 'filePath')).resolves.toBe(session.files.file('three.md'));

    await page.locator('.tab-new').click();
    await expect.poll(titles).toEqual(['one.md', 'three.md', 'Untitled']);
    await page.locator('.tab', { hasText: 'one.md' }).locator('.tab-close').click();
    await expect.poll(titles).toEqual(['three.md', 'Untitled']);
    await expect(active()).resolves.toBe('Untitled');
    await page.evaluate(() => window.__quilloraApp!.store.getState().setMarkdown('# Draft\n'));
    await expect.poll(() => page.locator('.tab.active .tab-dirty').count()).toBe(1);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'shell-tabs-light.png') });

    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await expect.poll(() => page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe('rgb(26, 27, 30)');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'shell-tabs-dark.png') });
  });

  it('more tabs than fit keep a readable width and the bar scrolls, keeping the active tab in view', async () => {
    const names = Array.from({ length: 16 }, (_, i) => `chapter ${String(i + 1).padStart(2, '0')} notes.md`);
    for (const name of names) await writeFile(session.files.file(name), `# ${name}\n`);
    const { page } = await openWith(null, { windowMode: 'tab', startWithExample: 'false' });
    for (const name of names) await page.evaluate((p) => window.__quilloraApp!.files.openFile(p), session.files.file(name));
    await expect.poll(() => page.locator('.tab').count()).toBe(names.length);

    /** The bar's overflow, the narrowest tab, and whether the active tab (clear of the "+" button) and the "+" button lie inside the bar's visible part. */
    const bar = () =>
      page.evaluate(() => {
        const bar = document.querySelector('.tabbar')!;
        const shown = bar.getBoundingClientRect();
        const active = document.querySelector('.tab.active')!.getBoundingClientRect();
        const add = document.querySelector('.tab-new')!.getBoundingClientRect();
        return {
          overflows: bar.scrollWidth > bar.clientWidth,
          narrowest: Math.min(...[...document.querySelectorAll('.tab')].map((tab) => tab.getBoundingClientRect().width)),
          activeInView: active.left >= shown.left - 0.5 && active.right <= shown.right + 0.5 && (active.right <= add.left + 0.5 || active.left >= add.right - 0.5),
          newTabInView: add.left >= shown.left - 0.5 && add.right <= shown.right + 0.5,
          pageWidth: document.documentElement.scrollWidth <= window.innerWidth,
        };
      });
    await expect.poll(bar).toEqual({ overflows: true, narrowest: expect.any(Number), activeInView: true, newTabInView: true, pageWidth: true });
    expect((await bar()).narrowest).toBeGreaterThanOrEqual(100);
    await expect(page.locator('.tab.active .tab-title').textContent()).resolves.toBe(names.at(-1));

    const first = await page.evaluate(() => window.__quilloraApp!.store.getState().tabs[0]!.id);
    await page.evaluate((id) => window.__quilloraApp!.files.switchTab(id), first);
    await expect.poll(() => page.locator('.tab.active .tab-title').textContent()).toBe(names[0]);
    await expect.poll(async () => [(await bar()).activeInView, (await bar()).newTabInView]).toEqual([true, true]);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'shell-tabs-many.png') });

    // The mouse wheel scrolls the bar sideways.
    const scrolled = () => page.evaluate(() => document.querySelector('.tabbar')!.scrollLeft);
    const before = await scrolled();
    await page.locator('.tab').nth(1).hover();
    await page.mouse.wheel(0, 200);
    await expect.poll(scrolled).toBeGreaterThan(before);
  });

  it('a pending edit registered by a view is on disk after a tab switch 50 ms later', async () => {
    await writeFile(session.files.file('a.md'), 'a\n');
    await writeFile(session.files.file('b.md'), 'b\n');
    const { page } = await openWith(null, { windowMode: 'tab', startWithExample: 'false' });
    await page.evaluate(async ([a, b]) => {
      const { files: ops, store, registerPendingFlush } = window.__quilloraApp!;
      await ops.openFile(a!);
      await ops.openFile(b!);
      let pending: string | null = 'b\ntyped in the view\n';
      registerPendingFlush(() => {
        if (pending !== null) store.getState().setMarkdown(pending);
        pending = null;
      });
    }, [session.files.file('a.md'), session.files.file('b.md')]);

    await page.locator('.tab', { hasText: 'a.md' }).click();
    await page.waitForTimeout(50);
    expect(await read(session.files.file('b.md'))).toBe('b\ntyped in the view\n');
    await expect(state(page, 'filePath')).resolves.toBe(session.files.file('a.md'));
  });

  it('a dropped Markdown file opens; the drop hint shows only for Markdown', async () => {
    const file = session.files.file('dropped.md');
    await writeFile(file, '# Dropped\n');
    const a = await openWith(null);
    await a.emit('drag-enter', { paths: [session.files.file('photo.png')] });
    await a.page.waitForTimeout(50);
    await expect(a.page.locator('.drop-overlay').count()).resolves.toBe(0);
    await a.emit('drag-enter', { paths: [session.files.file('photo.png'), file] });
    await expect.poll(() => a.page.locator('.drop-overlay-box').textContent()).toBe('Drop a markdown file here');
    await a.emit('drag-drop', { paths: [session.files.file('photo.png'), file] });
    await expect.poll(() => state(a.page, 'filePath')).toBe(file);
    await expect(a.page.locator('.drop-overlay').count()).resolves.toBe(0);
    await expect(state(a.page, 'markdown')).resolves.toBe('# Dropped\n');
  });

  it('the "open" query opens its file, and an "open-file" request takes nothing the host keeps', async () => {
    const first = session.files.file('first.md');
    const later = session.files.file('later.md');
    await writeFile(first, 'first');
    await writeFile(later, 'later');
    const a = await openWith(null, { windowMode: 'single' }, `?open=${encodeURIComponent(first)}`);
    await expect.poll(() => state(a.page, 'filePath')).toBe(first);
    const before = (await a.standIn()).calls.filter((c) => c.cmd === 'take_opened_file').length;
    expect(before).toBe(0);
    await a.emit('open-file', later);
    await expect.poll(() => state(a.page, 'filePath')).toBe(later);
    expect((await a.standIn()).calls.filter((c) => c.cmd === 'take_opened_file')).toHaveLength(0);
  });

  it('closing the window saves a pending change first, then closes', async () => {
    const file = session.files.file('close.md');
    await writeFile(file, 'before\n');
    const a = await session.harness.openApp({
      files: session.files,
      answers: { take_opened_file: { value: file }, keep_window_open: { value: null }, close_window: { value: null } },
    });
    session.app = a;
    await expect.poll(() => a.page.evaluate(() => window.__quilloraApp?.store.getState().filePath)).toBe(file);
    await a.page.evaluate(() => {
      window.__quilloraApp!.registerPendingFlush(() => window.__quilloraApp!.store.getState().setMarkdown('after\n'));
    });
    await a.emit('close-requested');
    await expect.poll(async () => (await a.standIn()).calls.map((c) => c.cmd)).toContain('close_window');
    expect(await read(file)).toBe('after\n');
  });
});
