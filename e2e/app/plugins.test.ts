// The plugin commands of the real program, called by its own page: each
// checked against the calling window's permissions and scopes.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, chmodSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, type Envelope, type Session } from './webdriver';
import { newWindow, visibleWindows, waitFor, windowsTitled } from './x11';

let app: Session;
let work: string;
const hooks = { dialogs: '', openerLog: '', eventLog: '', printTo: '' };

function lines(file: string): Record<string, unknown>[] {
  if (!existsSync(file)) return [];
  return readFileSync(file, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

beforeAll(async () => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-plugins-'));
  hooks.dialogs = path.join(work, 'dialogs');
  hooks.openerLog = path.join(work, 'opener.jsonl');
  hooks.eventLog = path.join(work, 'events.jsonl');
  hooks.printTo = path.join(work, 'print.pdf');
  mkdirSync(hooks.dialogs);
  app = await startApp({
    testPage: true,
    env: {
      QUILLORA_TEST_DIALOGS: hooks.dialogs,
      QUILLORA_TEST_OPENER_LOG: hooks.openerLog,
      QUILLORA_TEST_EVENT_LOG: hooks.eventLog,
      QUILLORA_TEST_PRINT_TO: hooks.printTo,
    },
  });
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

describe('the permission set', () => {
  it.each([
    ['plugin:fs|remove', { path: '/tmp/x' }, 'plugin:fs|remove not allowed for the window main'],
    ['plugin:window|close', {}, 'plugin:window|close not allowed for the window main'],
    ['plugin:window-state|save_window_state', {}, 'plugin:window-state|save_window_state not allowed for the window main'],
    // Granted, but only check, download and install are served.
    ['plugin:updater|download_and_install', {}, 'not supported on this system'],
    ['plugin:app|version', {}, 'not supported on this system'],
    ['plugin:fs|read_dir', { path: '/tmp' }, 'not supported on this system'],
    // The menus are drawn by the page: the window gets no native menu.
    ['plugin:menu|new', {}, 'not supported on this system'],
    ['plugin:menu|set_as_window_menu', {}, 'not supported on this system'],
  ])('%s is answered "%s"', async (cmd, args, error) => {
    expect(await app.invoke(cmd, args)).toEqual({ ok: false, error });
  });
});

describe('malformed arguments', () => {
  it('are refused, and the program goes on answering', async () => {
    expect(await app.invoke('plugin:fs|exists', 'not an object' as unknown as Record<string, unknown>)).toEqual({
      ok: false,
      error: 'invalid args `path` for command `exists`: missing required key path',
    });
    expect(await app.invoke('plugin:window|set_title', { value: 5 })).toEqual({
      ok: false,
      error: 'invalid args `value` for command `set_title`: expected a string, found number',
    });
    expect(await app.invoke('plugin:event|listen', { event: 'x', handler: 1.5 })).toEqual({
      ok: false,
      error: 'invalid args `handler` for command `listen`: expected an integer',
    });
    expect(await app.invoke('plugin:dialog|save', { filters: [{ name: 5, extensions: 'md' }, 7] })).toEqual({ ok: true, value: null });
    expect(await app.invoke('list_system_fonts')).toEqual({ ok: true, value: [] });
  });
});

describe('file system', () => {
  /** A write answers the version of the file it wrote: device, inode, size and modification time. */
  const writtenVersion = expect.stringMatching(/^\d+:\d+:\d+:\d+\.\d+$/);

  it('writes, reads, renames without replacing and makes folders', async () => {
    const a = path.join(work, 'a.md');
    const b = path.join(work, 'b.md');
    expect(await app.invoke('plugin:fs|write_text_file', { path: a, contents: '# A\r\n한글\n' })).toEqual({ ok: true, value: writtenVersion });
    expect(readFileSync(a, 'utf8')).toBe('# A\r\n한글\n');
    expect(await app.invoke('plugin:fs|read_text_file', { path: a })).toEqual({ ok: true, value: '# A\r\n한글\n' });
    writeFileSync(b, 'B');
    expect(await app.invoke('plugin:fs|rename', { oldPath: a, newPath: b, options: { noReplace: true } })).toEqual({
      ok: false,
      error: 'File exists (os error 17)',
    });
    expect(readFileSync(b, 'utf8')).toBe('B');
    expect(await app.invoke('plugin:fs|exists', { path: path.join(work, 'x/y') })).toEqual({ ok: true, value: false });
    expect(await app.invoke('plugin:fs|mkdir', { path: path.join(work, 'x/y'), options: { recursive: true } })).toEqual({ ok: true, value: null });
    expect(await app.invoke('plugin:fs|exists', { path: path.join(work, 'x/y') })).toEqual({ ok: true, value: true });
  });

  it('carries bytes as base64 both ways', async () => {
    const png = path.join(work, 'pixel.png');
    expect(await app.invoke('plugin:fs|write_file', { path: png, data: 'iVBORw0KGgo=' })).toEqual({ ok: true, value: writtenVersion });
    expect([...readFileSync(png)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    expect(await app.invoke('plugin:fs|read_file', { path: png })).toEqual({ ok: true, value: 'iVBORw0KGgo=' });
  });

  it('reads by ticket: the bytes come once from the answered address, failures as the plain read has them', async () => {
    const file = path.join(work, 'ticket.md');
    writeFileSync(file, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('# é\r\n'), Buffer.alloc(300_000, 'x'), Buffer.from([0xff])]));
    mkdirSync(path.join(work, 'folder'));
    const report = await app.executeAsync<Record<string, unknown>>(
      `const [file, folder, missing, done] = arguments;
       const call = (cmd, args) => window.__quilloraBridge.invoke(cmd, args);
       const base64 = (bytes) => {
         let binary = '';
         for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
         return btoa(binary);
       };
       (async () => {
         const ticket = await call('plugin:fs|read_file', { path: file, options: { url: true } });
         const first = await fetch(ticket.value.url);
         const bytes = new Uint8Array(await first.arrayBuffer());
         const plain = await call('plugin:fs|read_file', { path: file });
         const again = await fetch(ticket.value.url);
         const madeUp = await fetch(ticket.value.url.replace(/[0-9a-f]{32}$/, '0'.repeat(32)));
         const failures = [];
         for (const path of [missing, folder, 'relative.md']) {
           failures.push([
             await call('plugin:fs|read_file', { path, options: { url: true } }),
             await call('plugin:fs|read_file', { path }),
           ]);
         }
         return {
           address: ticket.value.url.replace(/[0-9a-f]{32}$/, 'NAME'),
           size: ticket.value.size,
           first: { status: first.status, type: first.headers.get('Content-Type'), length: bytes.length, same: base64(bytes) === plain.value },
           again: again.status,
           madeUp: madeUp.status,
           failures,
         };
       })().then(done, (e) => done({ error: String(e) }));`,
      [file, path.join(work, 'folder'), path.join(work, 'none.md')],
    );
    expect(report).toEqual({
      address: 'quillora://localhost/.read/NAME',
      size: 300_010,
      first: { status: 200, type: 'application/octet-stream', length: 300_010, same: true },
      again: 404,
      madeUp: 404,
      failures: [
        [{ ok: false, error: 'No such file or directory (os error 2)' }, { ok: false, error: 'No such file or directory (os error 2)' }],
        [{ ok: false, error: 'Is a directory (os error 21)' }, { ok: false, error: 'Is a directory (os error 21)' }],
        [{ ok: false, error: 'path must be absolute: relative.md' }, { ok: false, error: 'path must be absolute: relative.md' }],
      ],
    });
  });

  it('writes by ticket: the bytes go once to the answered address, which answers as the plain write would', async () => {
    const file = path.join(work, 'written.md');
    const kept = path.join(work, 'kept.md');
    writeFileSync(kept, 'theirs');
    const report = await app.executeAsync<Record<string, unknown>>(
      `const [file, kept, done] = arguments;
       const call = (cmd, args) => window.__quilloraBridge.invoke(cmd, args);
       const send = (url, method, text) =>
         fetch(url, { method, body: method === 'POST' ? new TextEncoder().encode(text) : undefined })
           .then((r) => (r.ok ? r.json() : r.status));
       (async () => {
         const ticket = await call('plugin:fs|write_text_file', { path: file, contents: '', options: { url: true } });
         const first = await send(ticket.value.url, 'POST', '\\uFEFF# é 😀\\r\\nmine\\n');
         const again = await send(ticket.value.url, 'POST', 'again');
         const got = await call('plugin:fs|write_text_file', { path: file, contents: '', options: { url: true } });
         const byGet = await send(got.value.url, 'GET');
         const afterGet = await send(got.value.url, 'POST', 'after a GET');
         const stale = await call('plugin:fs|write_text_file', { path: kept, contents: '', options: { url: true, expectVersion: '1:2:3:4.5' } });
         const refused = await send(stale.value.url, 'POST', 'mine');
         const relative = await call('plugin:fs|write_text_file', { path: 'x.md', contents: '', options: { url: true } });
         return { address: ticket.value.url.replace(/[0-9a-f]{32}$/, 'NAME'), first, again, byGet, afterGet, refused, relative };
       })().then(done, (e) => done({ error: String(e) }));`,
      [file, kept],
    );
    expect(report).toEqual({
      address: 'quillora://localhost/.write/NAME',
      first: { ok: true, value: writtenVersion },
      again: 404,
      byGet: 404,
      afterGet: 404,
      refused: { ok: false, error: 'FILE_CHANGED_ON_DISK' },
      relative: { ok: false, error: 'path must be absolute: x.md' },
    });
    expect(readFileSync(file)).toEqual(Buffer.from('\uFEFF# é 😀\r\nmine\n'));
    expect(readFileSync(kept, 'utf8')).toBe('theirs');
  });

  it('answers text that holds half a surrogate pair, saving U+FFFD in its place', async () => {
    const file = path.join(work, 'half.md');
    // Built in the page, where text sliced through an emoji holds such a half.
    const answers = await app.executeAsync<Envelope[]>(
      `const [file, done] = arguments;
       const half = String.fromCharCode(0xd800);
       const call = (cmd, args) => window.__quilloraBridge.invoke(cmd, args)
         .catch((e) => ({ ok: false, error: 'transport: ' + e }));
       Promise.all([
         call('plugin:fs|write_text_file', { path: file, contents: 'a' + half + 'b' }),
         call('plugin:fs|exists', { path: file + half }),
         call('set_window_material', { material: half }),
       ]).then(done);`,
      [file],
    );
    expect(answers[0]).toEqual({ ok: true, value: writtenVersion });
    expect([...readFileSync(file)]).toEqual([0x61, 0xef, 0xbf, 0xbd, 0x62]);
    expect(answers[1]).toEqual({ ok: true, value: false });
    expect(answers[2]).toEqual({ ok: true, value: null });
  });

  it('refuses relative paths and reports missing files with the system text', async () => {
    expect(await app.invoke('plugin:fs|read_text_file', { path: 'a.md' })).toEqual({ ok: false, error: 'path must be absolute: a.md' });
    expect(await app.invoke('plugin:fs|read_text_file', { path: path.join(work, 'none.md') })).toEqual({
      ok: false,
      error: 'No such file or directory (os error 2)',
    });
  });
});

describe('events', () => {
  it('reach every window stamped with the sender, whatever the payload claims', async () => {
    const got = await app.executeAsync<{ payload: unknown; source: string }[]>(
      `const done = arguments[0];
       const seen = [];
       const bridge = window.__quilloraBridge;
       const id = bridge.listen('quillora://ping', (payload, source) => {
         seen.push({ payload, source });
         if (seen.length === 2) { bridge.unlisten(id); done(seen); }
       });
       bridge.invoke('plugin:event|emit', { event: 'quillora://ping', payload: { n: 1 }, source: 'win-9' })
         .then(() => bridge.invoke('plugin:event|emit_to', { target: 'main', event: 'quillora://ping', payload: 2 }));`,
    );
    expect(got).toEqual([
      { payload: { n: 1 }, source: 'main' },
      { payload: 2, source: 'main' },
    ]);
  });

  it('refuses names outside the bridge alphabet', async () => {
    expect(await app.invoke('plugin:event|emit', { event: 'bad name' })).toEqual({ ok: false, error: 'invalid event name: bad name' });
  });
});

describe('windows made by the page', () => {
  it('opens "win-0" on index.html with its query, and refuses a second "win-0"', async () => {
    const options = { url: 'index.html?seed=1&open=%2Ftmp%2Fa+b.md', title: 'Second window', width: 700, height: 500 };
    const before = visibleWindows();
    expect(await app.invoke('plugin:webview|create_webview_window', { label: 'win-0', options })).toEqual({ ok: true, value: null });
    expect(await app.invoke('plugin:webview|create_webview_window', { label: 'win-0', options })).toEqual({
      ok: false,
      error: 'a window labelled win-0 already exists',
    });
    expect(await app.invoke('plugin:window|get_all_windows')).toEqual({ ok: true, value: ['main', 'win-0'] });
    await newWindow(before);
    const views = await waitFor(async () => {
      const answer = await app.invoke('plugin:webview|get_all_webviews');
      const list = answer.ok ? (answer.value as { label: string; url: string }[]) : [];
      return list.find((v) => v.label === 'win-0')?.url ? list : null;
    });
    expect(views).toContainEqual({
      label: 'win-0',
      windowLabel: 'win-0',
      url: 'quillora://localhost/index.html?seed=1&open=%2Ftmp%2Fa+b.md',
    });

    // "main" shows the test page, which sets no title of its own.
    expect(await app.invoke('plugin:window|set_title', { value: 'Renamed' })).toEqual({ ok: true, value: null });
    await waitFor(() => windowsTitled('Renamed').length === 1, 5000, 'the new title');
    expect(await app.invoke('plugin:window|set_title', { label: 'main', value: 'Quillora' })).toEqual({ ok: true, value: null });
    expect(await app.invoke('plugin:event|emit_to', { target: 'win-0', event: 'open-file', payload: '/tmp/x.md' })).toEqual({ ok: true, value: null });
    expect(lines(hooks.eventLog)).toContainEqual({ to: 'win-0', event: 'open-file', payload: '/tmp/x.md', source: 'main' });
  });

  it.each([
    [{ label: 'win-1', options: { url: 'https://example.com/' } }, 'a window can only show index.html, not https://example.com/'],
    [{ label: 'win-1', options: { url: 'other.html' } }, 'a window can only show index.html, not other.html'],
    [{ label: 'bad label', options: { url: 'index.html' } }, 'invalid window label: bad label'],
    [{ label: 'win-1', options: { url: 'index.html', width: 0 } }, 'invalid window size'],
    [{ label: 'win-1' }, 'invalid args `options` for command `create_webview_window`: missing required key options'],
  ])('refuses %j', async (args, error) => {
    expect(await app.invoke('plugin:webview|create_webview_window', args)).toEqual({ ok: false, error });
  });

  it('acts on windows that exist only', async () => {
    expect(await app.invoke('plugin:window|set_focus', { label: 'win-7' })).toEqual({ ok: false, error: 'window not found: win-7' });
    expect(await app.invoke('plugin:window|set_effects', { effects: ['blur'] })).toEqual({
      ok: false,
      error: 'the window main was not created transparent',
    });
    expect(await app.invoke('plugin:window|set_effects', { effects: ['glass'] })).toEqual({ ok: false, error: 'unknown window effect: "glass"' });
    expect(await app.invoke('plugin:window|set_effects', { effects: [] })).toEqual({ ok: true, value: null });
  });
});

describe('dialogs', () => {
  it('answer from the script in the test build, and a question without an answer counts as No', async () => {
    const asked = path.join(hooks.dialogs, 'asked.jsonl');
    const earlier = lines(asked).length;
    writeFileSync(path.join(hooks.dialogs, 'answers.json'), JSON.stringify(['/tmp/chosen.md', 'Yes']));
    const filters = [{ name: 'Markdown', extensions: ['md'] }];
    expect(await app.invoke('plugin:dialog|open', { filters })).toEqual({ ok: true, value: '/tmp/chosen.md' });
    expect(await app.invoke('plugin:dialog|message', { message: 'Save?', buttons: 'YesNo', kind: 'warning' })).toEqual({ ok: true, value: 'Yes' });
    expect(await app.invoke('plugin:dialog|message', { message: 'Save?', buttons: 'YesNo' })).toEqual({ ok: true, value: 'No' });
    expect(await app.invoke('plugin:dialog|message', { message: 'x', kind: 'fatal' })).toEqual({ ok: false, error: 'invalid message kind: fatal' });
    expect(lines(asked).slice(earlier).map((l) => l.kind)).toEqual(['open', 'message', 'message']);
  });
});

describe('the opener', () => {
  it('hands over the scope\'s addresses and documents, never programs', async () => {
    const pdf = path.join(work, 'report.pdf');
    const script = path.join(work, 'run.sh');
    writeFileSync(pdf, '%PDF-1.7');
    writeFileSync(script, 'echo hi');
    chmodSync(script, 0o755);
    expect(await app.invoke('plugin:opener|open_url', { url: 'https://example.com/a' })).toEqual({ ok: true, value: null });
    expect(await app.invoke('plugin:opener|open_url', { url: 'obsidian://open?vault=x' })).toEqual({ ok: true, value: null });
    expect(await app.invoke('plugin:opener|open_url', { url: 'ftp://example.com/' })).toEqual({ ok: false, error: 'not allowed to open url ftp://example.com/' });
    expect(await app.invoke('plugin:opener|open_path', { path: pdf })).toEqual({ ok: true, value: null });
    expect(await app.invoke('plugin:opener|open_path', { path: script })).toEqual({
      ok: false,
      error: `refusing to open a program, script or desktop entry: ${script}`,
    });
    expect(lines(hooks.openerLog)).toEqual([
      { uri: 'https://example.com/a' },
      { uri: 'obsidian://open?vault=x' },
      { uri: `file://${pdf}` },
    ]);
  });
});
