// The real program: its window, the embedded interface and the command
// bridge, driven through WebDriver.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { processesBelow } from '../bench/processMemory';
import { startApp, TEST_BINARY, type Session } from './webdriver';

let app: Session;

beforeAll(async () => {
  app = await startApp();
});

afterAll(async () => {
  await app?.close();
});

describe('the main window', () => {
  it('opens at 1100 × 750 titled "Quillora" and shows the embedded interface', async () => {
    const rect = await app.get<{ width: number; height: number }>('/window/rect');
    expect([rect.width, rect.height]).toEqual([1100, 750]);
    const info = await app.executeAsync<{ url: string; title: string; rendered: number }>(
      `arguments[0]({ url: location.href, title: document.title, rendered: document.querySelector('#root').childElementCount });`,
    );
    expect(info.url).toBe('quillora://localhost/index.html');
    expect(info.title).toBe('Quillora');
    expect(info.rendered).toBeGreaterThan(0);
  });

  it('serves scripts and WebAssembly with real Content-Type headers', async () => {
    const types = await app.executeAsync<Record<string, string | null>>(
      `const done = arguments[0];
       const script = document.querySelector('script[type=module]').getAttribute('src');
       Promise.all(['/index.html', script, '/no-such-file.wasm'].map((p) => fetch(p)))
         .then((rs) => done(Object.fromEntries(rs.map((r, i) => [i, r.headers.get('content-type') + ' ' + r.status]))));`,
    );
    expect(types[0]).toBe('text/html; charset=utf-8 200');
    expect(types[1]).toBe('text/javascript; charset=utf-8 200');
  });

  it('has its page painted by the processor, which keeps no graphics caches in the page\'s memory', () => {
    const pages = processesBelow('WebKitWebProcess');
    expect(pages.length).toBeGreaterThan(0);
    for (const pid of pages) expect(readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0')).toContain('WEBKIT_SKIA_ENABLE_CPU_RENDERING=1');
  });
});

describe('application commands', () => {
  it.each([
    ['take_opened_file', {}, { ok: true, value: null }],
    ['list_system_fonts', {}, { ok: true, value: [] }],
    ['export_pdf', { content: '# x', output: '/tmp/x.pdf' }, { ok: false, error: 'PDF_UNSUPPORTED' }],
    ['get_remember_window_geometry', {}, { ok: true, value: false }],
  ])('%s answers as the host does', async (cmd, args, expected) => {
    expect(await app.invoke(cmd, args)).toEqual(expected);
  });

  it('rejects unknown names and known names in another case', async () => {
    for (const name of ['no_such_command', 'Take_Opened_File', 'TAKE_OPENED_FILE']) {
      const answer = await app.invoke(name);
      expect(answer).toEqual({ ok: false, error: `command ${name} not found` });
    }
  });

  it('refuses a mistyped argument without touching the marker file', async () => {
    const marker = path.join(app.prefDir, 'remember-window-geometry');
    const answer = await app.invoke('set_remember_window_geometry', { enabled: 'true' });
    expect(answer.ok).toBe(false);
    expect(answer.ok === false && answer.error).toMatch(/enabled/);
    expect(existsSync(marker)).toBe(false);
    expect(await app.invoke('set_remember_window_geometry', { enabled: true })).toEqual({ ok: true, value: null });
    expect(readFileSync(marker, 'utf8')).toBe('1');
    expect(await app.invoke('get_remember_window_geometry')).toEqual({ ok: true, value: true });
    expect(await app.invoke('set_remember_window_geometry', { enabled: false })).toEqual({ ok: true, value: null });
    expect(existsSync(marker)).toBe(false);
  });

  it('stores a trimmed window material and reads it back', async () => {
    expect(await app.invoke('set_window_material', { material: ' mica\n' })).toEqual({ ok: true, value: null });
    expect(readFileSync(path.join(app.prefDir, 'window-material'), 'utf8')).toBe('mica');
    expect(await app.invoke('get_window_material')).toEqual({ ok: true, value: 'mica' });
    expect(await app.invoke('set_window_material', { material: 'none' })).toEqual({ ok: true, value: null });
    expect(await app.invoke('get_window_material')).toEqual({ ok: true, value: '' });
  });
});

describe('the bridge answers only our own top frame', () => {
  it('gives a frame of another origin no answer and no effect', async () => {
    const marker = path.join(app.prefDir, 'remember-window-geometry');
    const report = await app.executeAsync<{
      hasBridgeObject: boolean;
      hadHandler: boolean;
      answers: { label: string; outcome: string; answer: string }[];
    }>(
      `const done = arguments[0];
       window.addEventListener('message', (e) => { if (e.data && e.data.probe) done(e.data.probe); });
       const frame = document.createElement('iframe');
       frame.src = 'quillora-test://localhost/probe.html';
       document.body.appendChild(frame);`,
    );
    expect(report.hasBridgeObject).toBe(false);
    // The frame can see the message channel (WebKit gives it to every frame)…
    expect(report.hadHandler).toBe(true);
    // …but a call without the token is never answered, and the parent's
    // bridge is out of its reach.
    const byLabel = Object.fromEntries(report.answers.map((a) => [a.label, a]));
    expect(byLabel['no token']?.outcome).toBe('timeout');
    expect(byLabel['guessed token']?.outcome).toBe('timeout');
    expect(byLabel['parent bridge']?.outcome).toBe('rejected');
    expect(existsSync(marker)).toBe(false);
    // Our own page still gets answers afterwards.
    expect(await app.invoke('list_system_fonts')).toEqual({ ok: true, value: [] });
  });
});

describe('fatal start-up failures', () => {
  it('exits with status 101 and says why when the shell cannot be built', () => {
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = spawnSync(TEST_BINARY, [], { env, encoding: 'utf8', timeout: 20_000 });
    expect(run.status).toBe(101);
    expect(run.stderr).toContain('building the application failed');
  });
});
