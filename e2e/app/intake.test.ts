// Files from outside: the first launch's file, and later launches that hand
// their file to the running program and end.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, TEST_BINARY, type Session } from './webdriver';
import { focusedTitle, requestClose, waitFor, windowTitled } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-intake-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true }));

/** A later launch of the program with `args`, from the folder `cwd`. */
function launchAgain(app: Session, args: string[], cwd = work) {
  return spawnSync(TEST_BINARY, args, { env: app.env, cwd, encoding: 'utf8', timeout: 20_000 });
}

/** The file the main window's page shows as opened. */
function openedFile(app: Session): Promise<string> {
  return app.executeAsync<string>(`arguments[0](document.querySelector('#opened-file')?.textContent ?? '');`);
}

async function waitForOpened(app: Session, expected: string): Promise<void> {
  await waitFor(async () => (await openedFile(app)) === expected, 5000, `"${expected}" to open`);
}

function deliveredEvents(log: string): { to: string; event: string; payload: unknown }[] {
  if (!existsSync(log)) return [];
  return readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

describe('the first launch', () => {
  it('takes its file argument as the system\'s open request: the page gets it once', async () => {
    const app = await startApp({ args: ['file:///tmp/x/My%20Notes.md', '/tmp/x/ignored.md'] });
    try {
      await waitForOpened(app, '/tmp/x/My Notes.md');
      expect(await app.invoke('take_opened_file')).toEqual({ ok: true, value: null });
    } finally {
      await app.close();
    }
  });
});

describe('a later launch', () => {
  let app: Session;

  beforeAll(async () => {
    app = await startApp();
  });

  afterAll(async () => {
    await app?.close();
  });

  it('hands its file to "main", which takes the focus, and ends with status 0', async () => {
    expect(await app.invoke('plugin:webview|create_webview_window', { label: 'win-0', options: { url: 'index.html?seed=1', title: 'Other window' } })).toEqual({ ok: true, value: null });
    await waitFor(() => focusedTitle() === 'Other window', 5000, 'the new window to have the focus');

    const started = Date.now();
    const second = launchAgain(app, ['--some-flag', '/tmp/x/a.md', '/tmp/x/b.md']);
    expect(second.status).toBe(0);
    expect(Date.now() - started).toBeLessThan(10_000);
    await waitForOpened(app, '/tmp/x/a.md');
    await waitFor(() => focusedTitle() === 'Quillora', 5000, '"main" to have the focus');
    expect(await app.invoke('take_opened_file')).toEqual({ ok: true, value: null }) ;
  });

  it.each([
    ['a relative path, against the later launch\'s folder', ['notes/b.md'], 'elsewhere', 'elsewhere/notes/b.md'],
    ['a path with dots', ['./notes/../c.md'], 'elsewhere', 'elsewhere/c.md'],
    ['a file URI from a desktop entry', ['file:///tmp/x/d%20e.md'], '', '/tmp/x/d e.md'],
  ])('resolves %s', async (_name, args, from, expected) => {
    const cwd = path.join(work, from);
    mkdirSync(cwd, { recursive: true });
    expect(launchAgain(app, args, cwd).status).toBe(0);
    await waitForOpened(app, expected.startsWith('/') ? expected : path.join(work, expected));
  });
});

describe('a later launch while "main" is closed', () => {
  it('hands its file to the window focused last, which comes to the front', async () => {
    const eventLog = path.join(work, 'events.jsonl');
    const app = await startApp({ env: { QUILLORA_TEST_EVENT_LOG: eventLog } });
    try {
      expect(await app.invoke('plugin:webview|create_webview_window', { label: 'win-0', options: { url: 'index.html?seed=1', title: 'Window zero' } })).toEqual({ ok: true, value: null });
      expect(await app.invoke('plugin:webview|create_webview_window', { label: 'win-1', options: { url: 'index.html?seed=1', title: 'Window one' } })).toEqual({ ok: true, value: null });
      // Both pages listen for files once they have started.
      await new Promise((r) => setTimeout(r, 1500));
      expect(await app.invoke('plugin:window|set_focus', { label: 'win-0' })).toEqual({ ok: true, value: null });
      await waitFor(() => focusedTitle() === 'Window zero', 5000, 'win-0 to have the focus');
      requestClose(windowTitled('Quillora'));
      await waitFor(() => {
        try {
          windowTitled('Quillora');
          return false;
        } catch {
          return true;
        }
      }, 5000, '"main" to close');

      expect(launchAgain(app, ['/tmp/x/late.md']).status).toBe(0);
      await waitFor(() => deliveredEvents(eventLog).some((e) => e.event === 'open-file'), 5000, 'the file to be sent');
      expect(deliveredEvents(eventLog).filter((e) => e.event === 'open-file')).toEqual([
        { to: 'win-0', event: 'open-file', payload: '/tmp/x/late.md', source: '' },
      ]);
      expect(focusedTitle()).toBe('Window zero');
    } finally {
      for (const title of ['Window zero', 'Window one']) {
        try {
          requestClose(windowTitled(title));
        } catch {
          // already gone
        }
      }
      await app.close();
    }
  });
});
