// The editor in the real program: typed text reaches the file, and a change
// from the store shows in the editor without moving the cursor.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { waitFor, windowTitled } from './x11';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-editor-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

// Real key presses through the X server into the focused window, as a person types.
function xtype(window: string, ...args: string[]): void {
  execFileSync('xdotool', ['windowfocus', '--sync', window], { stdio: 'ignore' });
  execFileSync('xdotool', [...args], { stdio: 'ignore' });
}

const storeText = (app: Session) =>
  app.executeAsync<string>(`arguments[0](window.__quilloraApp.store.getState().markdown)`);

it('typed text reaches the file, and a store change keeps the cursor where it was', async () => {
  const file = path.join(work, 'Notes.md');
  writeFileSync(file, '# Notes\n\nfirst line\n');
  const app = await startApp({ args: [file] });
  try {
    await waitFor(async () => (await storeText(app)) === '# Notes\n\nfirst line\n', 10_000, 'the file to open');
    const found = await app.post<Record<string, string>>('/element', { using: 'css selector', value: '.cm-content' });
    const editor = found[ELEMENT_KEY]!;
    await app.post(`/element/${editor}/click`, {});
    const window = windowTitled('Notes.md - Quillora');
    xtype(window, 'key', '--clearmodifiers', 'ctrl+End');
    xtype(window, 'type', '--delay', '20', 'typed words');

    await waitFor(() => readFileSync(file, 'utf8').includes('typed words'), 5000, 'the typed text on disk');
    expect(readFileSync(file, 'utf8')).toBe('# Notes\n\nfirst line\ntyped words');

    // A change before the cursor arrives from the store (as the map writes it).
    await app.executeAsync(
      `const s = window.__quilloraApp.store.getState(); s.setMarkdown(s.markdown.replace('# Notes', '# Notes from the map')); arguments[0]();`,
    );
    await waitFor(
      async () => (await app.executeAsync<string>(`arguments[0](document.querySelector('.cm-content').textContent)`)).includes('Notes from the map'),
      5000,
      'the store change in the editor',
    );
    // Typing goes on where the cursor was, after the typed words.
    xtype(window, 'type', '!');
    await waitFor(() => readFileSync(file, 'utf8').endsWith('typed words!'), 5000, 'the second typing on disk');
    expect(readFileSync(file, 'utf8')).toBe('# Notes from the map\n\nfirst line\ntyped words!');
  } finally {
    await app.close();
  }
});
