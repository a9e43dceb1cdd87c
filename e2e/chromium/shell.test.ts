// The shell's own behaviour in the built interface: keys, split view, the
// root style that follows the store.
import { describe, expect, it } from 'vitest';
import type { App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

/** Opens the interface with a cleared local storage (the browser profile is shared by the tests). */
async function open(): Promise<App> {
  session.app = await harness.openApp({ answers: { take_opened_file: { value: null } }, emptyStorage: true });
  await session.app.page.waitForFunction(() => window.__quilloraApp !== undefined);
  return session.app;
}

const field = (a: App, name: string) =>
  a.page.evaluate((n) => (window.__quilloraApp!.store.getState() as unknown as Record<string, unknown>)[n], name);

describe('shell', () => {
  it('Alt+S shows the split view; dragging the divider to the left edge stops at 20 % and is stored', async () => {
    const a = await open();
    await a.page.keyboard.press('Alt+s');
    const divider = a.page.locator('.split-divider');
    await expect.poll(() => divider.count()).toBe(1);
    await expect(divider.getAttribute('title')).resolves.toBe('Drag to resize');
    const box = (await divider.boundingBox())!;
    await a.page.mouse.move(box.x + 3, box.y + 100);
    await a.page.mouse.down();
    await expect.poll(() => a.page.evaluate(() => document.body.classList.contains('col-resizing'))).toBe(true);
    await a.page.mouse.move(1, box.y + 100, { steps: 5 });
    await a.page.mouse.up();
    await expect.poll(() => field(a, 'splitRatio')).toBe(0.2);
    await expect(a.page.evaluate(() => localStorage.getItem('quillora.splitRatio'))).resolves.toBe('0.2');
    await expect(a.page.evaluate(() => document.body.classList.contains('col-resizing'))).resolves.toBe(false);
    const pane = (await a.page.locator('.split-pane').first().boundingBox())!;
    const split = (await a.page.locator('.split').boundingBox())!;
    expect(Math.round((pane.width / split.width) * 100)).toBe(20);
  });

  it('the accent colour, the checkbox radius and the light or dark palette follow the store', async () => {
    const a = await open();
    const root = (name: string) => a.page.evaluate((n) => document.documentElement.style.getPropertyValue(n), name);
    await expect.poll(() => root('--accent')).toBe('#4a7cf0');
    await expect(root('--ed-check-radius')).resolves.toBe('50%');
    await a.page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setThemeColor('#e11d48');
      s.setCheckboxShape('rounded');
      s.setCheckboxRadius(6);
      s.setEditorThemeMode('dark');
    });
    await expect.poll(() => root('--accent')).toBe('#e11d48');
    await expect(root('--ed-check-radius')).resolves.toBe('6px');
    await expect(a.page.evaluate(() => document.documentElement.dataset.mode)).resolves.toBe('dark');
  });

  it('Ctrl+Z and Ctrl+Y undo and redo the store while the map alone is shown', async () => {
    const a = await open();
    await a.page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setMarkdown('one');
      s.setMarkdown('two');
      s.setMode('mindmap');
      s.setSplitView(false);
    });
    await a.page.keyboard.press('Control+z');
    await expect.poll(() => field(a, 'markdown')).toBe('one');
    await a.page.keyboard.press('Control+y');
    await expect.poll(() => field(a, 'markdown')).toBe('two');
  });
});
