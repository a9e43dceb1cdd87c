// Folds in the real program: a triangle click folds the section, and with
// fold memory on the fold is saved into the file and back after a reopen.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { waitFor } from './x11';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-folds-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

const run = <T>(app: Session, expression: string) => app.executeAsync<T>(`arguments[0](${expression})`);
const foldedKeys = (app: Session) => run<string[]>(app, '[...window.__quilloraApp.store.getState().foldedKeys]');
const shownLines = (app: Session) => run<string[]>(app, "[...document.querySelectorAll('.cm-line')].map((l) => l.textContent)");

it('a triangle click folds, and with fold memory on the fold is back after saving and reopening', async () => {
  const file = path.join(work, 'Outline.md');
  writeFileSync(file, '# Outline\n\n## Alpha\n- one\n  - deep\n\n## Beta\nmore\n');
  const dataHome = mkdtempSync(path.join(tmpdir(), 'quillora-folds-data-'));
  let app = await startApp({ dataHome, args: [file] });
  try {
    await waitFor(async () => (await run<string>(app, 'window.__quilloraApp.store.getState().markdown')).includes('deep'), 10_000, 'the file to open');
    await run(app, 'window.__quilloraApp.store.getState().setFoldMemory(true)');
    const found = await app.post<Record<string, string>>('/element', {
      using: 'xpath',
      value: "//div[contains(concat(' ', @class, ' '), ' cm-line ')][contains(., 'Alpha')]/span[contains(concat(' ', @class, ' '), ' cm-md-fold-tri ')]",
    });
    await app.post(`/element/${found[ELEMENT_KEY]!}/click`, {});
    await waitFor(async () => (await foldedKeys(app)).length === 1, 5000, 'the fold in the store');
    expect(await foldedKeys(app)).toEqual(['ROOTheading:2:Alpha']);
    expect((await shownLines(app)).some((line) => line.includes('deep'))).toBe(false);

    // The fold marks the document changed; auto-save writes it.
    await waitFor(() => /^folded: \^\S+/m.test(readFileSync(file, 'utf8')), 5000, 'the fold memory in the file');
    expect(readFileSync(file, 'utf8')).toMatch(/## Alpha \^\S+\n- one\n {2}- deep\n/);
  } finally {
    await app.close();
  }

  app = await startApp({ dataHome, args: [file] });
  try {
    await waitFor(async () => (await foldedKeys(app)).length === 1, 10_000, 'the stored fold after reopening');
    expect(await foldedKeys(app)).toEqual(['ROOTheading:2:Alpha']);
    await waitFor(async () => (await run<number>(app, "document.querySelectorAll('.cm-md-fold-tri.folded').length")) === 1, 5000, 'the folded triangle');
    expect((await shownLines(app)).some((line) => line.includes('deep'))).toBe(false);
  } finally {
    await app.close();
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});
