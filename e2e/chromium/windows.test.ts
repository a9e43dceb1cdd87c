// Several windows of one program: pages of one harness share the host's
// event bus, so settings written in one page reach the others, and new
// windows are created through the host as the program does.
import { afterEach, describe, expect, it } from 'vitest';
import { startHarness, type App } from './harness';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
const opened: App[] = [];

afterEach(async () => {
  for (const app of opened.splice(0)) {
    expect(app.errors).toEqual([]);
    await app.close();
  }
});

const answers = { take_opened_file: { value: null } };

/** Waits until the page's interface has rendered. */
const rendered = (app: App) => app.page.waitForFunction(() => document.querySelector('#root')?.childElementCount);

/** "main" with a cleared storage, and "win-0" started with "seed" beside it. */
async function twoWindows(): Promise<[App, App]> {
  const main = await harness.openApp({ answers, emptyStorage: true });
  opened.push(main);
  await main.page.waitForFunction(() => window.__quilloraApp !== undefined);
  await rendered(main);
  const second = await harness.openApp({ answers, label: 'win-0', query: '?seed=1' });
  opened.push(second);
  await rendered(second);
  return [main, second];
}

const accent = (app: App) => app.page.evaluate(() => document.documentElement.style.getPropertyValue('--accent'));

describe('settings in every window', () => {
  it('a new accent colour in "main" shows in "win-0"', async () => {
    const [main, second] = await twoWindows();
    // The moment the accent changes in "win-0", on the browser's clock (shared by both pages).
    await second.page.evaluate(() => {
      const root = document.documentElement;
      new MutationObserver(() => {
        if (root.style.getPropertyValue('--accent') === '#e11d48') (window as unknown as { accentAt: number }).accentAt ??= performance.timeOrigin + performance.now();
      }).observe(root, { attributes: true, attributeFilter: ['style'] });
    });
    const setAt = await main.page.evaluate(() => {
      const at = performance.timeOrigin + performance.now();
      window.__quilloraApp!.store.getState().setThemeColor('#e11d48');
      return at;
    });
    await expect.poll(() => accent(second), { timeout: 10_000 }).toBe('#e11d48');
    const arrivedAt = await second.page.evaluate(() => (window as unknown as { accentAt: number }).accentAt);
    console.log(`accent reached "win-0" ${(arrivedAt - setAt).toFixed(1)} ms after it was set in "main"`);
    expect(await second.page.evaluate(() => Object.keys(localStorage))).not.toContain('setItem');
  });

  it('clearing the recent files in "main" empties the list of "win-0"', async () => {
    const [main, second] = await twoWindows();
    const recent = (app: App) => app.page.evaluate(() => window.__quilloraApp!.store.getState().recentFiles);
    await main.page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.addRecentFile('/d/a.md');
      s.addRecentFile('/d/b.md');
    });
    await expect.poll(() => recent(second), { timeout: 10_000 }).toEqual(['/d/b.md', '/d/a.md']);
    await main.page.evaluate(() => window.__quilloraApp!.store.getState().clearRecentFiles());
    await expect.poll(() => recent(second), { timeout: 10_000 }).toEqual([]);
  });
});

describe('new windows', () => {
  it('Ctrl+Shift+N pressed twice at once opens "win-1" and "win-2", each showing the settings of "main"', async () => {
    const [main] = await twoWindows();
    await main.page.evaluate(() => window.__quilloraApp!.store.getState().setThemeColor('#16a34a'));
    await main.page.evaluate(() => {
      const press = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'N', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true }));
      press();
      press();
    });
    const created = await Promise.all([harness.window('win-1'), harness.window('win-2')]);
    opened.push(...created);
    for (const app of created) {
      await rendered(app);
      await expect.poll(() => accent(app), { timeout: 10_000 }).toBe('#16a34a');
    }
    expect(harness.labels().sort()).toEqual(['main', 'win-0', 'win-1', 'win-2']);
    expect(created.map((app) => app.page.url().split('?')[1])).toEqual(['seed=1', 'seed=1']);
  });
});

describe('a window without company', () => {
  it('a "seed" window that no window answers renders after its wait, with its own settings', async () => {
    const alone = await startHarness();
    try {
      const app = await alone.openApp({ answers, label: 'win-0', query: '?seed=1' });
      await rendered(app);
      const waited = await app.page.evaluate(() => performance.now());
      console.log(`the lone "seed" window rendered ${waited.toFixed(0)} ms after its page started`);
      const requests = (await app.standIn()).calls.filter((c) => c.cmd === 'plugin:event|emit');
      expect(requests.map((c) => c.args.event)).toEqual(['quillora://settings-request']);
      await expect(accent(app)).resolves.toBe('#4a7cf0');
      expect(app.errors).toEqual([]);
    } finally {
      await alone.close();
    }
  });
});
