// Files that change under the program, and files it may not write: another
// program's append reaches a document without edits at once, a document with
// edits keeps them and asks, the disk keeps the other program's text until
// the user chooses "keep mine", and a read-only file is never replaced. A
// setting changed while the disk under the settings is full is reported.
import { execFileSync } from 'node:child_process';
import { appendFileSync, chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { waitFor } from './x11';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

let work: string;
let dialogs: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-disk-'));
  dialogs = path.join(work, 'dialogs');
  mkdirSync(dialogs);
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

interface Shown {
  markdown: string;
  dirty: boolean;
  filePath: string | null;
  banner: string | null;
  cursorLine: string | null;
}

/** The active document, the changed-on-disk banner's text and the text of the line holding the cursor. */
const shown = (app: Session) =>
  app.executeAsync<Shown>(
    `const s = window.__quilloraApp.store.getState();
     const anchor = document.getSelection() && document.getSelection().anchorNode;
     const line = anchor && (anchor.nodeType === 1 ? anchor : anchor.parentElement).closest('.cm-line');
     const banner = document.querySelector('.disk-change-banner');
     arguments[0]({ markdown: s.markdown, dirty: s.dirty, filePath: s.filePath,
       banner: banner ? banner.textContent : null, cursorLine: line ? line.textContent : null });`,
  );

const setMarkdown = (app: Session, text: string) =>
  app.executeAsync(`window.__quilloraApp.store.getState().setMarkdown(arguments[0]); arguments[1](null);`, [text]);

/** The dialogs the program asked so far. */
function asked(): string {
  const file = path.join(dialogs, 'asked.jsonl');
  return existsSync(file) ? readFileSync(file, 'utf8') : '';
}

describe('a file changed or protected outside the program', () => {
  it.each<[string, (file: string) => void]>([
    ['an outside append', (file) => appendFileSync(file, 'delta\n')],
    [
      'a replacement by rename',
      (file) => {
        writeFileSync(`${file}.new`, 'alpha\nbeta\ngamma\ndelta\n');
        renameSync(`${file}.new`, file);
      },
    ],
  ])('%s reaches a document without edits at once, the cursor staying on its line', async (name, change) => {
    const file = path.join(work, `clean ${name}.md`);
    writeFileSync(file, 'alpha\nbeta\ngamma\n');
    const app = await startApp({ args: [file] });
    try {
      await waitFor(async () => (await shown(app)).filePath === file, 10_000, 'the file to open');
      const found = await app.post<Record<string, string>>('/element', { using: 'css selector', value: '.cm-content .cm-line:nth-child(2)' });
      await app.post(`/element/${found[ELEMENT_KEY]}/click`, {});
      await waitFor(async () => (await shown(app)).cursorLine === 'beta', 5000, 'the cursor on the second line');

      change(file);
      await waitFor(async () => (await shown(app)).markdown === 'alpha\nbeta\ngamma\ndelta\n', 10_000, 'the new text');
      expect(await shown(app)).toMatchObject({ dirty: false, banner: null, cursorLine: 'beta' });
      expect(readFileSync(file, 'utf8')).toBe('alpha\nbeta\ngamma\ndelta\n');
    } finally {
      await app.close();
    }
  });

  it('a read-only file is refused; an outside append then asks about the edits, and the disk keeps it until "keep mine"', async () => {
    const file = path.join(work, 'locked.md');
    writeFileSync(file, 'one\n');
    chmodSync(file, 0o444);
    const app = await startApp({ args: [file], env: { QUILLORA_TEST_DIALOGS: dialogs } });
    try {
      await waitFor(async () => (await shown(app)).filePath === file, 10_000, 'the file to open');
      await setMarkdown(app, 'one\nmine\n');
      await waitFor(() => asked().includes('Permission denied (os error 13)'), 10_000, 'the refused save to be reported');
      expect(readFileSync(file, 'utf8')).toBe('one\n');
      expect(statSync(file).mode & 0o777).toBe(0o444);
      expect(await shown(app)).toMatchObject({ markdown: 'one\nmine\n', dirty: true, banner: null });

      chmodSync(file, 0o644);
      appendFileSync(file, 'theirs\n');
      await waitFor(async () => (await shown(app)).banner !== null, 10_000, 'the changed-on-disk banner');
      expect(await shown(app)).toMatchObject({ markdown: 'one\nmine\n', dirty: true });
      expect((await shown(app)).banner).toContain('locked.md');
      expect(readFileSync(file, 'utf8')).toBe('one\ntheirs\n');

      await app.executeAsync(`document.querySelector('.disk-change-banner button:last-of-type').click(); arguments[0](null);`);
      await waitFor(() => readFileSync(file, 'utf8') === 'one\nmine\n', 10_000, 'my text on disk');
      await waitFor(async () => (await shown(app)).banner === null, 5000, 'the banner to go');
      expect((await shown(app)).dirty).toBe(false);
    } finally {
      await app.close();
    }
  });
});

describe('settings on a full disk', () => {
  // Mounting a small disk needs root.
  it.skipIf(process.getuid?.() !== 0)('a setting changed once the disk holding the settings is full is reported, and the next is refused', async () => {
    const disk = mkdtempSync(path.join(tmpdir(), 'quillora-small-disk-'));
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=4m', 'quillora-test', disk]);
    const asks = path.join(work, 'full-disk-dialogs');
    mkdirSync(asks);
    try {
      const app = await startApp({ dataHome: disk, env: { QUILLORA_TEST_DIALOGS: asks } });
      try {
        try {
          execFileSync('dd', ['if=/dev/zero', `of=${path.join(disk, 'fill')}`, 'bs=64k'], { stdio: 'ignore' });
        } catch {
          // dd ends with "No space left on device": the disk is full
        }
        const set = (size: number) =>
          app.executeAsync<string>(
            `try { window.__quilloraApp.store.getState().setEditorFontSize(arguments[0]); arguments[1]('set'); }
             catch (e) { arguments[1](e.name); }`,
            [size],
          );
        expect(await set(20)).toBe('set');
        const said = () => (existsSync(path.join(asks, 'asked.jsonl')) ? readFileSync(path.join(asks, 'asked.jsonl'), 'utf8') : '');
        await waitFor(() => said().includes('the disk that holds them is full'), 10_000, 'the settings failure message');
        expect(await set(22)).toBe('QuotaExceededError');
        expect(await app.executeAsync<number>(`arguments[0](window.__quilloraApp.store.getState().editorFontSize)`)).toBe(20);
      } finally {
        await app.close();
      }
    } finally {
      execFileSync('umount', ['-l', disk]);
      rmSync(disk, { recursive: true, force: true });
    }
  });
});
