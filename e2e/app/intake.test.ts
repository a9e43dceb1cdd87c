// Files from outside: the first launch's file, and later launches that hand
// their file to the running program and end.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { programEnv, startApp, TEST_BINARY, type Session } from './webdriver';
import { focusedWindow, newWindow, requestClose, visibleWindows, waitFor, windowsTitled, windowTitled } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-intake-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

/** A later launch of the program with `args`, from the folder `cwd`. */
function launchAgain(app: Session, args: string[], cwd = work) {
  return spawnSync(TEST_BINARY, args, { env: app.env, cwd, encoding: 'utf8', timeout: 20_000 });
}

/** Makes the page of the current window note every "open-file" it gets. */
function noteOpenedFiles(app: Session): Promise<void> {
  return app.executeAsync(
    `const done = arguments[0];
     window.__opened = [];
     window.__quilloraBridge.listen('open-file', (path) => window.__opened.push(path));
     // A round trip, so that the host knows of the listener before we go on.
     window.__quilloraBridge.invoke('list_system_fonts', {}).then(() => done());`,
  );
}

async function waitForOpened(app: Session, expected: string): Promise<void> {
  await waitFor(
    async () => (await app.executeAsync<string[]>(`arguments[0](window.__opened)`)).includes(expected),
    5000,
    `"${expected}" to reach the page`,
  );
}

function deliveredEvents(log: string): { to: string; event: string; payload: unknown }[] {
  if (!existsSync(log)) return [];
  return readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

describe('the first launch', () => {
  it("keeps its file argument as the system's open request, for the page to take once", async () => {
    const app = await startApp({ testPage: true, args: ['--flag', 'file:///tmp/x/My%20Notes.md', '/tmp/x/ignored.md'] });
    try {
      expect(await app.invoke('take_opened_file')).toEqual({ ok: true, value: '/tmp/x/My Notes.md' });
      expect(await app.invoke('take_opened_file')).toEqual({ ok: true, value: null });
    } finally {
      await app.close();
    }
  });
});

describe('a folder as the file', () => {
  it('starts on the starting document and says that it is a folder', async () => {
    const dialogs = mkdtempSync(path.join(work, 'dialogs-'));
    const folder = mkdtempSync(path.join(work, 'folder-'));
    const app = await startApp({ args: [folder], env: { QUILLORA_TEST_DIALOGS: dialogs } });
    try {
      const asked = path.join(dialogs, 'asked.jsonl');
      const first = await waitFor(() => existsSync(asked) && readFileSync(asked, 'utf8').split('\n')[0], 30_000, 'a message box');
      expect(JSON.parse(first)).toEqual({
        kind: 'message',
        question: { message: `This is a folder, not a document, so it was not opened:\n${folder}`, title: 'Quillora', kind: 'warning', buttons: 'Ok' },
      });
      expect(await app.executeAsync(`arguments[0](window.__quilloraApp.store.getState().filePath)`)).toBeNull();
    } finally {
      await app.close();
    }
  });

  it('given to a later launch, is named in the running window, in every window mode, and opens no window', async () => {
    const dialogs = mkdtempSync(path.join(work, 'dialogs-'));
    const folder = mkdtempSync(path.join(work, 'later-folder-'));
    const app = await startApp({ env: { QUILLORA_TEST_DIALOGS: dialogs } });
    const asked = path.join(dialogs, 'asked.jsonl');
    const messages = () => (existsSync(asked) ? readFileSync(asked, 'utf8').split('\n').filter(Boolean) : []);
    try {
      for (const [i, mode] of ['single', 'window'].entries()) {
        await app.executeAsync(`const done = arguments[0]; window.__quilloraApp.store.getState().setWindowMode('${mode}'); done();`);
        expect(launchAgain(app, [folder]).status).toBe(0);
        const said = await waitFor(() => messages()[i], 30_000, `the message box in mode "${mode}"`);
        expect(JSON.parse(said).question.message).toBe(`This is a folder, not a document, so it was not opened:\n${folder}`);
        expect(await app.invoke('plugin:window|get_all_windows')).toEqual({ ok: true, value: ['main'] });
      }
      expect(await app.executeAsync(`arguments[0](window.__quilloraApp.store.getState().filePath)`)).toBeNull();
    } finally {
      await app.close();
    }
  });
});

describe('two launches at the same moment', { timeout: 180_000 }, () => {
  /** Ends a launch that is still running, as a stop signal would, and waits for it. */
  async function end(launch: ChildProcess): Promise<void> {
    if (launch.exitCode !== null || launch.signalCode !== null) return;
    const exited = new Promise((resolve) => launch.once('exit', resolve));
    launch.kill('SIGTERM');
    const killer = setTimeout(() => launch.kill('SIGKILL'), 10_000);
    await exited;
    clearTimeout(killer);
  }

  it('with two different files open both, each in a window of its own', async () => {
    const home = mkdtempSync(path.join(work, 'data-'));
    const env = programEnv(home, `com.vardin.quillora.test.p${process.pid}twin`);
    const files = ['Alpha.md', 'Beta.md'].map((name) => path.join(work, name));
    for (const file of files) writeFileSync(file, `# ${path.basename(file)}\n`);
    // Neither waits for the other: one becomes the program, the other hands it its file and ends.
    const launches = files.map((file) => spawn(TEST_BINARY, [file], { env, stdio: 'ignore' }));
    try {
      await waitFor(
        () => windowsTitled('Alpha.md - Quillora').length === 1 && windowsTitled('Beta.md - Quillora').length === 1,
        30_000,
        'a window for each file',
      );
    } finally {
      await Promise.all(launches.map(end));
    }
  });
});

describe('a later launch', () => {
  let app: Session;
  let main: string;

  beforeAll(async () => {
    app = await startApp({ testPage: true });
    main = windowTitled('Quillora');
    await noteOpenedFiles(app);
  });

  afterAll(async () => {
    await app?.close();
  });

  it('hands its file to "main", which takes the focus, and ends with status 0', async () => {
    const before = visibleWindows();
    expect(await app.invoke('plugin:webview|create_webview_window', { label: 'win-0', options: { url: 'index.html?seed=1' } })).toEqual({ ok: true, value: null });
    const other = await newWindow(before);
    await waitFor(() => focusedWindow() === other, 5000, 'the new window to have the focus');

    const started = Date.now();
    const second = launchAgain(app, ['--some-flag', '/tmp/x/a.md', '/tmp/x/b.md']);
    expect(second.status).toBe(0);
    expect(Date.now() - started).toBeLessThan(10_000);
    await waitForOpened(app, '/tmp/x/a.md');
    await waitFor(() => focusedWindow() === main, 5000, '"main" to have the focus');
    expect(await app.invoke('take_opened_file')).toEqual({ ok: true, value: null }) ;
  });

  it.each([
    ['a relative path, against the later launch\'s folder', ['notes/b.md'], 'elsewhere', 'elsewhere/notes/b.md'],
    ['a path with dots', ['./notes/../c.md'], 'elsewhere', 'elsewhere/c.md'],
    ['a file URI from a desktop entry', ['file:///tmp/x/d%20e.md'], '', '/tmp/x/d e.md'],
    ['an empty argument, which stays empty', [''], '', ''],
  ])('resolves %s', async (_name, args, from, expected) => {
    const cwd = path.join(work, from);
    mkdirSync(cwd, { recursive: true });
    expect(launchAgain(app, args, cwd).status).toBe(0);
    await waitForOpened(app, expected === '' || expected.startsWith('/') ? expected : path.join(work, expected));
  });

  it('keeps the file for the page when it does not listen yet', async () => {
    // The old page is marked, so that its own "complete" is not taken for the new page's.
    await app.executeAsync(
      `const done = arguments[0];
       window.__beforeReload = true;
       location.reload();
       done();`,
    ).catch(() => undefined);
    const reloaded = `arguments[0](!window.__beforeReload && document.readyState === 'complete')`;
    await waitFor(async () => await app.executeAsync<boolean>(reloaded).catch(() => false), 5000, 'the reload');
    expect(launchAgain(app, ['/tmp/x/while-loading.md']).status).toBe(0);
    expect(await app.invoke('take_opened_file')).toEqual({ ok: true, value: '/tmp/x/while-loading.md' });
    await noteOpenedFiles(app);
  });
});

describe('a later launch while "main" is closed', () => {
  it('hands its file to the window focused last, which comes to the front', async () => {
    const eventLog = path.join(work, 'events.jsonl');
    const app = await startApp({ testPage: true, env: { QUILLORA_TEST_EVENT_LOG: eventLog } });
    const opened: string[] = [];
    try {
      const main = windowTitled('Quillora');
      opened.push(main);
      // Two windows of the interface, whose pages listen for files.
      const mainHandle = await app.get<string>('/window');
      for (const label of ['win-0', 'win-1']) {
        const before = visibleWindows();
        const handles = await app.get<string[]>('/window/handles');
        expect(await app.invoke('plugin:webview|create_webview_window', { label, options: { url: 'index.html?seed=1' } })).toEqual({ ok: true, value: null });
        opened.push(await newWindow(before));
        const handle = await waitFor(async () => (await app.get<string[]>('/window/handles')).find((h) => !handles.includes(h)), 10_000, `${label} to be driven`);
        await app.post('/window', { handle });
        await noteOpenedFiles(app);
        await app.post('/window', { handle: mainHandle });
      }
      const [, zero] = opened;
      expect(await app.invoke('plugin:window|set_focus', { label: 'win-0' })).toEqual({ ok: true, value: null });
      await waitFor(() => focusedWindow() === zero, 15_000, 'win-0 to have the focus');
      requestClose(main);
      await waitFor(() => !visibleWindows().includes(main), 5000, '"main" to close');

      expect(launchAgain(app, ['/tmp/x/late.md']).status).toBe(0);
      await waitFor(() => deliveredEvents(eventLog).some((e) => e.event === 'open-file'), 5000, 'the file to be sent');
      expect(deliveredEvents(eventLog).filter((e) => e.event === 'open-file')).toEqual([
        { to: 'win-0', event: 'open-file', payload: '/tmp/x/late.md', source: '' },
      ]);
      // The window is raised after the file is handed over; the X server reports it a moment later.
      await waitFor(() => focusedWindow() === zero, 15_000, 'win-0 to come to the front');
    } finally {
      for (const id of opened) {
        if (visibleWindows().includes(id)) requestClose(id);
      }
      await app.close();
    }
  });
});
