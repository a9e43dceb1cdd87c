// Paste and print in the real program: an image and HTML put on the X
// clipboard by xclip and pasted with Ctrl+V, and Ctrl+P printing to the PDF
// the test build writes instead of showing the print dialog.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { solidPng } from './png';
import { startApp, type Session } from './webdriver';
import { waitFor, windowTitled } from './x11';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

let work: string;
beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-paste-'));
});
afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

function xtype(window: string, ...args: string[]): void {
  execFileSync('xdotool', ['windowfocus', '--sync', window], { stdio: 'ignore' });
  execFileSync('xdotool', [...args], { stdio: 'ignore' });
}

const storeText = (app: Session) =>
  app.executeAsync<string>(`window.__quilloraApp.flushPendingEdits(); arguments[0](window.__quilloraApp.store.getState().markdown)`);

/** Serves `file` on the X clipboard as `type` while the returned process runs. */
function offerClipboard(type: string, file: string): ChildProcess {
  return spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', type, '-i', file], { stdio: ['ignore', 'ignore', 'ignore'] });
}

function clipboardTargets(): string {
  try {
    return execFileSync('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], { encoding: 'utf8', timeout: 5000, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
}

/** Opens a file of `text` in its own folder, the cursor at the end of the text. */
async function openText(name: string, text: string, env: Record<string, string> = {}): Promise<{ app: Session; window: string; folder: string }> {
  const folder = mkdtempSync(path.join(work, 'doc-'));
  const file = path.join(folder, name);
  writeFileSync(file, text);
  const app = await startApp({ args: [file], env });
  const body = text.replace(/^---\n[\s\S]*?\n---\n/, '');
  await waitFor(async () => (await storeText(app)) === body, 10_000, 'the file to open');
  const found = await app.post<Record<string, string>>('/element', { using: 'css selector', value: '.cm-content' });
  await app.post(`/element/${found[ELEMENT_KEY]!}/click`, {});
  const window = windowTitled(`${name} - Quillora`);
  xtype(window, 'key', '--clearmodifiers', 'ctrl+End');
  return { app, window, folder };
}

describe('paste in WebKitGTK', () => {
  it.each([
    ['a PNG is written to assets/ and linked', 'image/png', 'red.png', solidPng(6, 4, [255, 0, 0])],
    ['HTML becomes Markdown', 'text/html', 'page.html', Buffer.from('<p>see <b>bold</b> <a href="https://example.org/">site</a></p>')],
  ])('%s', async (_name, type, source, bytes) => {
    const sourceFile = path.join(work, source);
    writeFileSync(sourceFile, bytes);
    let owner: ChildProcess | undefined;
    const { app, window, folder } = await openText('Paste.md', 'before ');
    try {
      owner = offerClipboard(type, sourceFile);
      await waitFor(() => clipboardTargets().includes(type), 5000, `${type} on the clipboard`);
      xtype(window, 'key', '--clearmodifiers', 'ctrl+v');
      if (type === 'image/png') {
        const assets = path.join(folder, 'assets');
        let name = '';
        await waitFor(async () => {
          name = /^before !\[\]\(assets\/(image-\d{13}-\d{1,3}\.png)\)$/.exec(await storeText(app))?.[1] ?? '';
          return name !== '';
        }, 10_000, 'the image link');
        // The image is written to a hidden file beside it and renamed into place, so wait for the rename.
        await waitFor(() => existsSync(assets) && readdirSync(assets).join('/') === name, 10_000, 'the image in assets/');
        expect(readFileSync(path.join(assets, name)).equals(bytes)).toBe(true);
      } else {
        await waitFor(async () => (await storeText(app)) !== 'before ', 5000, 'the pasted text').catch(() => {});
        // WebKit writes the clipboard's HTML again and may turn spaces between inline elements into no-break spaces.
        expect((await storeText(app)).replace(/\u00a0/g, ' ')).toBe('before see **bold** [site](https://example.org/)');
      }
    } finally {
      owner?.kill();
      await app.close();
    }
  });
});

describe('print in WebKitGTK', () => {
  it('Ctrl+P prints the document to the PDF, and right after it prints again', async () => {
    const pdf = path.join(work, 'printed.pdf');
    const text = '---\nsecret: propvalue\n---\n# Quarterly Report\n\nBody words.\n\n```csv\nregion,total\nNorth,4711\n```\n\n```mermaid\nflowchart LR\n  A[Alpha label] --> B\n```\n';
    const { app, window } = await openText('Print.md', text, { QUILLORA_TEST_PRINT_TO: pdf });
    try {
      const title = await app.get<string>('/title');
      // Counts the prints that reach the webview: each one ends with "afterprint".
      await app.executeAsync(`window.__printsEnded = 0; window.addEventListener('afterprint', () => window.__printsEnded++); arguments[0]()`);
      const state = () => app.executeAsync<{ ended: number; printing: boolean; title: string }>(
        `arguments[0]({ ended: window.__printsEnded, printing: document.documentElement.classList.contains('printing'), title: document.title })`,
      );
      // The test build prints straight to the file, so a second key may come after the first print ended:
      // whether it is ignored during a print is checked where the print can be held (the Chromium test).
      xtype(window, 'key', '--clearmodifiers', 'ctrl+p');
      await waitFor(async () => (await state()).ended >= 1 && !(await state()).printing, 20_000, 'the print to end');
      await waitFor(() => existsSync(pdf), 10_000, 'the PDF');
      const printed = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
      for (const shown of ['Quarterly Report', 'Body words.', '4711', 'Alpha label']) expect(printed).toContain(shown);
      for (const hidden of ['propvalue', 'PROPERTIES']) expect(printed).not.toContain(hidden);
      expect((await state()).title).toBe(title);
      expect((await state()).ended).toBe(1);

      rmSync(pdf);
      xtype(window, 'key', '--clearmodifiers', 'ctrl+p');
      await waitFor(async () => (await state()).ended === 2 && existsSync(pdf), 20_000, 'the second print');
    } finally {
      await app.close();
    }
  });
});
