// The life of a window: its see-through visual, its remembered geometry, the
// close handshake that lets its page save first, and windows of their own for
// files in window mode "window".
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { spawn, spawnSync } from 'node:child_process';
import { startApp, TEST_BINARY, type Session } from './webdriver';
import { depthOf, focusedWindow, newWindow, pidOf, requestClose, resize, visibleWindows, waitFor, windowsTitled, windowTitled } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-windows-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

/** A data folder with the given preference files. */
function dataHomeWith(prefs: Record<string, string>): string {
  const home = mkdtempSync(path.join(work, 'data-'));
  const folder = path.join(home, 'com.vardin.quillora');
  mkdirSync(folder);
  for (const [name, content] of Object.entries(prefs)) writeFileSync(path.join(folder, name), content);
  return home;
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const mainGone = () => windowsTitled('Quillora').length === 0;

describe('transparency', () => {
  it.each([
    ['with "blur" stored, "main" gets a 32-bit visual but no effect, which this system cannot draw', ' blur\n', 32, 'window effects are not supported on this system'],
    ['with nothing stored, "main" stays opaque', null, 24, 'the window main was not created transparent'],
  ])('%s', async (_name, material, depth, refusal) => {
    const app = await startApp({ testPage: true, dataHome: dataHomeWith(material === null ? {} : { 'window-material': material }) });
    try {
      expect(depthOf(windowTitled('Quillora'))).toBe(depth);
      expect(await app.invoke('plugin:window|set_effects', { effects: ['blur'] })).toEqual({ ok: false, error: refusal });
      expect(await app.invoke('plugin:window|set_effects', { effects: [] })).toEqual({ ok: true, value: null });
    } finally {
      await app.close();
    }
  });
});

describe('remembered geometry', () => {
  it('brings a resized "main" back at that size when the marker existed at launch', async () => {
    const home = dataHomeWith({ 'remember-window-geometry': '' });
    const stateFile = path.join(home, 'com.vardin.quillora', 'window-state.json');
    const first = await startApp({ testPage: true, dataHome: home });
    try {
      resize(windowTitled('Quillora'), 900, 600);
      await waitFor(() => existsSync(stateFile) && JSON.parse(readFileSync(stateFile, 'utf8')).main?.width === 900, 5000, 'the saved geometry');
      // Secondary windows share one entry; "pdf-export" is never kept.
      for (const label of ['win-0', 'pdf-export']) {
        const before = visibleWindows();
        expect(await first.invoke('plugin:webview|create_webview_window', { label, options: { url: '__test__/page.html', width: 640, height: 480 } })).toEqual({ ok: true, value: null });
        await newWindow(before);
      }
      await sleep(600);
    } finally {
      await first.close();
    }
    const saved = JSON.parse(readFileSync(stateFile, 'utf8'));
    expect(Object.keys(saved).sort()).toEqual(['main', 'secondary']);
    expect(saved.main).toMatchObject({ width: 900, height: 600, maximized: false });
    expect(saved.secondary).toMatchObject({ width: 640, height: 480 });

    const second = await startApp({ testPage: true, dataHome: home });
    try {
      const rect = await second.get<{ width: number; height: number }>('/window/rect');
      expect([rect.width, rect.height]).toEqual([900, 600]);
    } finally {
      await second.close();
    }
  });

  it('neither restores nor saves anything without the marker', async () => {
    const home = dataHomeWith({
      'window-state.json': JSON.stringify({ main: { x: 0, y: 0, width: 700, height: 500, maximized: false } }),
    });
    const stateFile = path.join(home, 'com.vardin.quillora', 'window-state.json');
    const before = readFileSync(stateFile, 'utf8');
    const app = await startApp({ testPage: true, dataHome: home });
    try {
      const rect = await app.get<{ width: number; height: number }>('/window/rect');
      expect([rect.width, rect.height]).toEqual([1100, 750]);
      resize(windowTitled('Quillora'), 800, 560);
      await sleep(800);
    } finally {
      await app.close();
    }
    expect(readFileSync(stateFile, 'utf8')).toBe(before);
  });
});

describe('the close handshake', () => {
  /** Makes the main page answer close requests with `answer` (run in the page). */
  function answerCloseRequests(app: Session, answer: string, args: unknown[] = []): Promise<void> {
    return app.executeAsync(
      `const done = arguments[arguments.length - 1];
       const args = Array.from(arguments).slice(0, -1);
       const bridge = window.__quilloraBridge;
       if (window.__closeListener) bridge.unlisten(window.__closeListener);
       const answer = ${answer};
       window.__closeListener = bridge.listen('close-requested', () => answer(bridge, ...args));
       // A round trip, so that the host has the listener before we go on.
       bridge.invoke('list_system_fonts', {}).then(() => done());`,
      args,
    );
  }

  it('a page that keeps its window open keeps it; one that saves first then closes it', async () => {
    const app = await startApp({ testPage: true });
    const saved = path.join(work, 'pending.md');
    try {
      await answerCloseRequests(app, `(bridge) => bridge.invoke('keep_window_open', {})`);
      requestClose(windowTitled('Quillora'));
      await sleep(6500); // longer than the host waits for an answer
      expect(windowsTitled('Quillora')).toHaveLength(1);

      await answerCloseRequests(
        app,
        `async (bridge, file) => {
           await bridge.invoke('keep_window_open', {});
           await bridge.invoke('plugin:fs|write_text_file', { path: file, contents: 'the pending change' });
           await bridge.invoke('close_window', {});
         }`,
        [saved],
      );
      requestClose(windowTitled('Quillora'));
      await waitFor(mainGone, 5000, '"main" to close');
      expect(readFileSync(saved, 'utf8')).toBe('the pending change');
    } finally {
      await app.close();
    }
  });

  it('a page that never answers loses its say after a bounded wait', async () => {
    const app = await startApp({ testPage: true });
    try {
      await answerCloseRequests(app, `() => {}`);
      const asked = Date.now();
      requestClose(windowTitled('Quillora'));
      await sleep(1000);
      expect(windowsTitled('Quillora')).toHaveLength(1);
      await waitFor(mainGone, 8000, '"main" to close');
      expect(Date.now() - asked).toBeGreaterThan(4500);
      expect(app.diagnostics()).toContain('the page of the window main did not answer its close request; closing it');
    } finally {
      await app.close();
    }
  });

  it('a page that takes no close requests closes at once', async () => {
    const app = await startApp({ testPage: true });
    try {
      requestClose(windowTitled('Quillora'));
      await waitFor(mainGone, 2000, '"main" to close');
    } finally {
      await app.close();
    }
  });
});

describe('restart', () => {
  it('closes every window, then runs the program again as the running instance', async () => {
    const app = await startApp({ testPage: true });
    const pid = pidOf(windowTitled('Quillora'));
    const alive = () => {
      try {
        process.kill(pid, 0);
        return true;
      } catch {
        return false;
      }
    };
    try {
      // Asked after the script has answered: the page goes away with its window.
      await app.executeAsync(
        `const done = arguments[0];
         done();
         setTimeout(() => window.__quilloraBridge.invoke('plugin:process|restart', {}), 50);`,
      );
      await waitFor(() => app.diagnostics().includes(`restarting ${TEST_BINARY}`), 10_000, 'the restart');
      const after = await waitFor(() => windowsTitled('Quillora')[0], 15_000, 'the program to come back');
      expect(pidOf(after!)).toBe(pid);
      // It took over as the one instance: a later launch hands its file over and ends.
      const later = spawnSync(TEST_BINARY, ['/tmp/x/after-restart.md'], { env: app.env, encoding: 'utf8', timeout: 20_000 });
      expect(later.status).toBe(0);
      expect(windowsTitled('Quillora')).toHaveLength(1);
      requestClose(after!);
      await waitFor(() => !alive(), 10_000, 'the program to end');
    } finally {
      if (alive()) process.kill(pid);
      await app.close();
    }
  });
});

// Each of these starts the program and opens up to three windows.
describe('files in window mode "window"', { timeout: 180_000 }, () => {
  it('a file from a later launch gets a window "win-0" of its own; asked for again, that window comes to the front', async () => {
    const file = path.join(work, 'Own window.md');
    writeFileSync(file, '# Own\n');
    const app = await startApp();
    const main = windowTitled('Quillora');
    const launchWith = (arg: string) => spawnSync(TEST_BINARY, [arg], { env: app.env, encoding: 'utf8', timeout: 20_000 });
    let created: string | undefined;
    try {
      await app.executeAsync(`const done = arguments[0]; window.__quilloraApp.store.getState().setWindowMode('window'); done();`);
      const before = visibleWindows();
      expect(launchWith(file).status).toBe(0);
      created = await newWindow(before);
      await waitFor(() => windowsTitled('Own window.md - Quillora').includes(created!), 10_000, 'the new window to show the file');
      const labels = await app.invoke('plugin:window|get_all_windows');
      expect(labels.ok && (labels.value as string[]).sort()).toEqual(['main', 'win-0']);
      expect(await app.executeAsync(`arguments[0](window.__quilloraApp.store.getState().filePath)`)).toBeNull();

      await app.invoke('plugin:window|set_focus', {});
      await waitFor(() => focusedWindow() === main, 5000, '"main" to have the focus');
      expect(launchWith(file).status).toBe(0);
      await waitFor(() => focusedWindow() === created, 5000, 'the window with the file to come to the front');
      await sleep(1000);
      expect(visibleWindows()).toHaveLength(before.length + 1);
    } finally {
      if (created && visibleWindows().includes(created)) requestClose(created);
      await app.close();
    }
  });

  /** A later launch with `file`, started without waiting; resolves with its exit status. */
  const launchAsync = (app: Session, file: string) =>
    new Promise<number | null>((resolve) => spawn(TEST_BINARY, [file], { env: app.env, stdio: 'ignore' }).once('exit', resolve));

  /**
   * Opens `name` by a later launch and waits for its window: the program
   * decides its requests one after the other, so once this window shows,
   * every request made before it has been decided.
   */
  async function launchAfterTheOthers(app: Session, name: string): Promise<string> {
    const file = path.join(work, name);
    writeFileSync(file, '# After\n');
    expect(spawnSync(TEST_BINARY, [file], { env: app.env, encoding: 'utf8', timeout: 20_000 }).status).toBe(0);
    return waitFor(() => windowsTitled(`${name} - Quillora`)[0], 15_000, `the window of ${name}`);
  }

  it('a file asked for again through a symbolic link to its folder brings its window to the front', async () => {
    const docs = path.join(work, 'docs');
    mkdirSync(docs);
    writeFileSync(path.join(docs, 'shared.md'), '# Shared\n');
    symlinkSync(docs, path.join(work, 'linkdir'));
    const app = await startApp();
    const main = windowTitled('Quillora');
    const opened: string[] = [];
    try {
      await app.executeAsync(`const done = arguments[0]; window.__quilloraApp.store.getState().setWindowMode('window'); done();`);
      const before = visibleWindows();
      expect(spawnSync(TEST_BINARY, [path.join(docs, 'shared.md')], { env: app.env, timeout: 20_000 }).status).toBe(0);
      const shared = await newWindow(before);
      opened.push(shared);
      await waitFor(() => windowsTitled('shared.md - Quillora').includes(shared), 10_000, 'the new window to show the file');

      await app.invoke('plugin:window|set_focus', {});
      await waitFor(() => focusedWindow() === main, 5000, '"main" to have the focus');
      expect(spawnSync(TEST_BINARY, [path.join(work, 'linkdir', 'shared.md')], { env: app.env, timeout: 20_000 }).status).toBe(0);
      await waitFor(() => focusedWindow() === shared, 10_000, 'the window with the file to come to the front');
      opened.push(await launchAfterTheOthers(app, 'After link.md'));
      expect(windowsTitled('shared.md - Quillora')).toEqual([shared]);
      const labels = await app.invoke('plugin:window|get_all_windows');
      expect(labels.ok && (labels.value as string[]).sort()).toEqual(['main', 'win-0', 'win-1']);
    } finally {
      for (const id of opened) if (visibleWindows().includes(id)) requestClose(id);
      await app.close();
    }
  });

  it('two launches of one file at the same moment give it one window', async () => {
    const file = path.join(work, 'Race.md');
    writeFileSync(file, '# Race\n');
    const app = await startApp();
    const opened: string[] = [];
    try {
      await app.executeAsync(`const done = arguments[0]; window.__quilloraApp.store.getState().setWindowMode('window'); done();`);
      expect(await Promise.all([launchAsync(app, file), launchAsync(app, file)])).toEqual([0, 0]);
      opened.push(await launchAfterTheOthers(app, 'After race.md'));
      opened.push(...windowsTitled('Race.md - Quillora'));
      expect(windowsTitled('Race.md - Quillora')).toHaveLength(1);
    } finally {
      for (const id of opened) if (visibleWindows().includes(id)) requestClose(id);
      await app.close();
    }
  });
});
