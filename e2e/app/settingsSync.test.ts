// New windows of the real program: Ctrl+Shift+N opens one that follows the
// settings of "main", and it is see-through exactly when the launch has a
// window material.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { depthOf, newWindow, visibleWindows, waitFor } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-sync-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

/** A data folder whose preference folder holds `material` as the window material (none when null). */
function dataHomeWith(material: string | null): string {
  const home = mkdtempSync(path.join(work, 'data-'));
  const folder = path.join(home, 'com.vardin.quillora');
  mkdirSync(folder);
  if (material !== null) writeFileSync(path.join(folder, 'window-material'), material);
  return home;
}

/** Presses Ctrl+Shift+N in the current window, as a keyboard would. */
async function pressNewWindow(app: Session): Promise<void> {
  const keys = ['\uE009', '\uE008', 'n'];
  await app.post('/actions', {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [...keys.map((value) => ({ type: 'keyDown', value })), ...keys.reverse().map((value) => ({ type: 'keyUp', value }))],
      },
    ],
  });
}

/** Opens a window with Ctrl+Shift+N and gives its X id and its WebDriver handle. */
async function openWindow(app: Session): Promise<{ id: string; handle: string }> {
  const handles = await app.get<string[]>('/window/handles');
  const before = visibleWindows();
  await pressNewWindow(app);
  const id = await newWindow(before);
  const handle = await waitFor(
    async () => (await app.get<string[]>('/window/handles')).find((h) => !handles.includes(h)),
    10_000,
    'the new window to be driven',
  );
  return { id, handle: handle! };
}

const readAccent = (app: Session) =>
  app.executeAsync<string>(`arguments[0](document.documentElement.style.getPropertyValue('--accent'))`);

describe('a window opened with Ctrl+Shift+N', () => {
  it('is "win-0" and shows an accent colour chosen afterwards in "main"', async () => {
    const app = await startApp();
    try {
      const main = await app.get<string>('/window');
      const { handle } = await openWindow(app);
      const labels = await app.invoke('plugin:window|get_all_windows');
      expect(labels.ok && (labels.value as string[]).sort()).toEqual(['main', 'win-0']);

      await app.post('/window', { handle });
      await waitFor(async () => (await app.executeAsync<boolean>(`arguments[0](Boolean(window.__quilloraApp))`)), 10_000, 'win-0 to start');
      await expect(app.executeAsync(`arguments[0](window.__quilloraBridge.label)`)).resolves.toBe('win-0');
      expect(await readAccent(app)).not.toBe('#e11d48');

      await app.post('/window', { handle: main });
      await app.executeAsync(`window.__quilloraApp.store.getState().setThemeColor('#e11d48'); arguments[0]();`);
      await app.post('/window', { handle });
      await waitFor(async () => ((await readAccent(app)) === '#e11d48'), 10_000, 'the accent to reach win-0');
      expect(await app.executeAsync(`arguments[0](Object.keys(localStorage))`)).not.toContain('setItem');
    } finally {
      await app.close();
    }
  });

  it.each([
    ['with "blur" stored it has a 32-bit visual', 'blur\n', 32],
    ['without a material it stays opaque', null, 24],
  ])('%s', async (_name, material, depth) => {
    const app = await startApp({ dataHome: dataHomeWith(material) });
    try {
      const { id } = await openWindow(app);
      expect(depthOf(id)).toBe(depth);
    } finally {
      await app.close();
    }
  });
});
