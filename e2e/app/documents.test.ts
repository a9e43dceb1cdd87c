// The main road of a document in the real program: launched with a file, the
// document is shown, a change reaches the file with its line endings, and
// closing the window with a change still pending in a view saves it first.
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { requestClose, waitFor, windowsTitled, windowTitled } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-documents-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

/** Runs `body` (a function of the automation handle and `args`) in the main window and gives its result. */
function inPage<T>(app: Session, body: string, args: unknown[] = []): Promise<T> {
  return app.executeAsync<T>(
    `const done = arguments[arguments.length - 1];
     const args = Array.prototype.slice.call(arguments, 0, -1);
     Promise.resolve((${body})(window.__quilloraApp, ...args)).then(done, (e) => done('failed: ' + e));`,
    args,
  );
}

const filePathOf = (app: Session) => inPage<string | null>(app, `(q) => q && q.store.getState().filePath`);

describe('a document in the real program', () => {
  it('launched with a CRLF file: shown, titled, and a change reaches the file with CRLF kept', async () => {
    const file = path.join(work, 'Trip notes.md');
    writeFileSync(file, '# Trip\r\n\r\n- pack\r\n');
    const app = await startApp({ args: [file] });
    try {
      await waitFor(async () => (await filePathOf(app)) === file, 10_000, 'the file to open');
      expect(await inPage(app, `(q) => q.store.getState().markdown`)).toBe('# Trip\n\n- pack\n');
      await waitFor(() => windowsTitled('Trip notes.md - Quillora').length === 1, 5000, 'the window title');
      expect(await app.executeAsync<string>(`arguments[0](document.title)`)).toBe('Trip notes.md - Quillora');

      await inPage(app, `(q) => q.store.getState().setMarkdown(q.store.getState().markdown + '- book\\n')`);
      await waitFor(() => readFileSync(file, 'utf8').includes('book'), 5000, 'the auto-save');
      expect(readFileSync(file, 'utf8')).toBe('# Trip\r\n\r\n- pack\r\n- book\r\n');
    } finally {
      await app.close();
    }
  });

  it('opened at megabytes, with a byte-order mark and characters of every length: whole, and the mark kept on save', async () => {
    const file = path.join(work, 'Large.md');
    const section = `# Héading 😀\r\n\r\n- ünï € ${'x'.repeat(100)}\r\n`;
    const text = section.repeat(20_000);
    writeFileSync(file, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text)]));
    const digest = (value: string) => createHash('sha256').update(value).digest('hex');
    const app = await startApp();
    try {
      await inPage(app, `(q, file) => q.files.openFile(file)`, [file]);
      await waitFor(async () => (await filePathOf(app)) === file, 30_000, 'the file to open');
      const shown = await inPage<string>(
        app,
        `async (q) => {
           const bytes = new TextEncoder().encode(q.store.getState().markdown);
           return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('');
         }`,
      );
      expect(shown).toBe(digest(text.replace(/\r\n/g, '\n')));
      await inPage(app, `(q) => q.store.getState().setMarkdown(q.store.getState().markdown + '- end\\n')`);
      await waitFor(() => readFileSync(file, 'utf8').endsWith('- end\r\n'), 10_000, 'the auto-save');
      const saved = readFileSync(file);
      expect([...saved.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
      expect(digest(saved.subarray(3).toString('utf8'))).toBe(digest(`${text}- end\r\n`));
    } finally {
      await app.close();
    }
  });

  it('closing the window with a change still pending in a view saves it, then the window closes', async () => {
    const file = path.join(work, 'pending.md');
    writeFileSync(file, 'before\n');
    const app = await startApp({ args: [file] });
    try {
      await waitFor(async () => (await filePathOf(app)) === file, 10_000, 'the file to open');
      await inPage(app, `(q) => { q.registerPendingFlush(() => q.store.getState().setMarkdown('after\\n')); }`);
      requestClose(windowTitled('pending.md - Quillora'));
      await waitFor(() => windowsTitled('pending.md - Quillora').length === 0, 4000, 'the window to close');
      expect(readFileSync(file, 'utf8')).toBe('after\n');
    } finally {
      await app.close();
    }
  });
});
