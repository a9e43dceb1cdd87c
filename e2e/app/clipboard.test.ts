// The editor's clipboard commands from the Edit menu in the real program:
// what they put on the X clipboard, read back with xclip, and what Paste
// takes from it, also through the editor's own right-click menu. The menus
// are clicked through WebDriver, as a person clicks, since WebKitGTK grants
// the clipboard only on a user's action.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { waitFor, windowTitled } from './x11';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

let work: string;
beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-clipboard-'));
});
afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

function xtype(window: string, ...args: string[]): void {
  execFileSync('xdotool', ['windowfocus', '--sync', window], { stdio: 'ignore' });
  execFileSync('xdotool', [...args], { stdio: 'ignore' });
}

/** The X clipboard's content of `type` ("" when it has none). */
function clipboard(type?: string): string {
  try {
    return execFileSync('xclip', ['-selection', 'clipboard', ...(type ? ['-t', type] : []), '-o'], { encoding: 'utf8', timeout: 5000, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
}

const storeText = (app: Session) => app.executeAsync<string>(`arguments[0](window.__quilloraApp.store.getState().markdown)`);

async function click(app: Session, using: string, value: string): Promise<void> {
  const found = await app.post<Record<string, string>>('/element', { using, value });
  await app.post(`/element/${found[ELEMENT_KEY]!}/click`, {});
}

/** Chooses Edit › `label` with real clicks. */
async function editMenu(app: Session, label: string): Promise<void> {
  await click(app, 'css selector', '.menubar-menu[data-menu="edit"] > .menubar-menu-title');
  await click(app, 'xpath', `//div[@data-menu="edit"]//button[contains(@class,"menubar-item")][.//*[normalize-space(text())="${label}"]]`);
}

/** Opens a file of `text` and puts the cursor in the editor; gives the session and the window. */
async function openText(name: string, text: string): Promise<{ app: Session; window: string }> {
  const file = path.join(work, name);
  writeFileSync(file, text);
  const app = await startApp({ args: [file] });
  await waitFor(async () => (await storeText(app)) === text, 10_000, 'the file to open');
  await click(app, 'css selector', '.cm-content');
  return { app, window: windowTitled(`${name} - Quillora`) };
}

describe('the clipboard in WebKitGTK', () => {
  it('Copy as HTML of a heading and a word puts the HTML under "text/html" and as plain text', async () => {
    const { app, window } = await openText('Html.md', '# Title\n\nword');
    try {
      xtype(window, 'key', '--clearmodifiers', 'ctrl+a');
      await editMenu(app, 'Copy as HTML');
      await waitFor(() => clipboard('text/html').includes('<h1'), 5000, 'HTML on the clipboard');
      // WebKit writes the HTML again with its own markup: compare elements, not bytes.
      const html = clipboard('text/html');
      expect(html).toMatch(/<h1[^>]*>Title<\/h1>/);
      expect(html).toMatch(/<p[^>]*>word<\/p>/);
      expect(clipboard()).toBe('<h1>Title</h1>\n<p>word</p>');
    } finally {
      await app.close();
    }
  });

  it('Edit › Cut puts the selection on the X clipboard and takes it out of the text', async () => {
    const { app, window } = await openText('Cut.md', '# Title\n\nfirst\nlast words');
    try {
      xtype(window, 'key', '--clearmodifiers', 'ctrl+End', 'shift+Home');
      await editMenu(app, 'Cut');
      await waitFor(() => clipboard() === 'last words', 5000, 'the cut text on the clipboard');
      await waitFor(async () => (await storeText(app)) === '# Title\n\nfirst\n', 5000, 'the text without the cut words');
    } finally {
      await app.close();
    }
  });

  it("Edit › Paste inserts xclip's text at the cursor", async () => {
    let owner: ChildProcess | undefined;
    const { app, window } = await openText('Paste.md', 'before ');
    try {
      // xclip serves the clipboard while it runs in the foreground.
      owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
      owner.stdin!.end('from xclip');
      await waitFor(() => clipboard() === 'from xclip', 5000, "xclip's text on the clipboard");
      xtype(window, 'key', '--clearmodifiers', 'ctrl+End');
      await editMenu(app, 'Paste');
      await waitFor(async () => (await storeText(app)) === 'before from xclip', 5000, 'the pasted text');
    } finally {
      owner?.kill();
      await app.close();
    }
  });

  it("the editor's own right-click menu › Paste inserts xclip's text", async () => {
    let owner: ChildProcess | undefined;
    const { app, window } = await openText('MenuPaste.md', 'before ');
    try {
      owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
      owner.stdin!.end('by the menu');
      await waitFor(() => clipboard() === 'by the menu', 5000, "xclip's text on the clipboard");
      xtype(window, 'key', '--clearmodifiers', 'ctrl+End');
      const at = await app.executeAsync<{ x: number; y: number }>(
        `const box = document.querySelector('.cm-line').getBoundingClientRect(); arguments[0]({ x: Math.round(box.x + box.width - 20), y: Math.round(box.y + box.height / 2) });`,
      );
      xtype(window, 'mousemove', '--window', window, String(at.x), String(at.y), 'click', '3');
      await waitFor(async () => (await app.executeAsync<boolean>(`arguments[0](!!document.querySelector('.editor-context-menu'))`)) === true, 5000, 'the editor menu');
      await click(app, 'xpath', `//div[contains(@class,"editor-context-menu")]//button[.//*[normalize-space(text())="Paste"]]`);
      await waitFor(async () => (await storeText(app)) === 'before by the menu', 5000, 'the pasted text');
    } finally {
      owner?.kill();
      await app.close();
    }
  });
});
