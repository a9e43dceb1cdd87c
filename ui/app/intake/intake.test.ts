import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMemoryHost } from '../files/testHost';
import { useFreshStore } from '../store/testStore';
import { answerFileFind, serveWindows, type WindowsHost } from '../windows/testWindows';
import { installOpenUri, listenFileDrops, startFileIntake } from './intake';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'single' }));
const host = useMemoryHost();
let windows: WindowsHost;
beforeEach(() => {
  windows = serveWindows(host().standIn, ['main', 'win-0']);
});
const stops: Array<() => void> = [];
afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** Answers "take_opened_file" with the paths given, one per call, then null. */
function keepPaths(...paths: string[]): void {
  const invoke = host().standIn.invoke.bind(host().standIn);
  host().standIn.invoke = (cmd, args) =>
    cmd === 'take_opened_file' ? (host().standIn.calls.push({ cmd, args }), Promise.resolve({ ok: true, value: paths.shift() ?? null })) : invoke(cmd, args);
}

/** Makes `path` fail to read with `failure`, as the host does; for a folder's failure, "is_folder" says yes. */
function failReading(path: string, failure: string): void {
  const invoke = host().standIn.invoke.bind(host().standIn);
  const folder = failure.includes('(os error 21)');
  host().standIn.invoke = (cmd, args) => {
    if (cmd === 'plugin:fs|read_file' && args.path === path) return Promise.resolve({ ok: false, error: failure });
    if (cmd === 'is_folder') return (host().standIn.calls.push({ cmd, args }), Promise.resolve({ ok: true, value: folder && args.path === path }));
    return invoke(cmd, args);
  };
}

const folderWarning = { kind: 'warning', message: 'This is a folder, not a document, so it was not opened:\n/d/notes' };

describe('file intake', () => {
  it('listens for "open-file" before taking the kept file, then opens it', async () => {
    host().put('/d/kept.md', 'kept');
    keepPaths('/d/kept.md');
    stops.push(await startFileIntake(new URLSearchParams()));
    const take = host().standIn.calls.findIndex((c) => c.cmd === 'take_opened_file');
    expect(host().standIn.listens.find((l) => l.event === 'open-file')?.afterCalls).toBeLessThanOrEqual(take);
    expect(state().filePath).toBe('/d/kept.md');
  });

  it.each([
    ['a folder', 'Is a directory (os error 21)', [folderWarning]],
    ['an unreadable file', 'Permission denied (os error 13)', []],
  ])('a launch with %s keeps the starting document; only a folder is named in a warning', async (_, failure, said) => {
    failReading('/d/notes', failure);
    keepPaths('/d/notes');
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    stops.push(await startFileIntake(new URLSearchParams()));
    expect(state().filePath).toBeNull();
    expect(host().messages).toEqual(said.map((box) => expect.objectContaining(box)));
  });

  it('the "open" query wins over the kept file, which then stays kept', async () => {
    host().put('/d/a b.md', 'query');
    keepPaths('/d/kept.md');
    stops.push(await startFileIntake(new URLSearchParams('open=%2Fd%2Fa+b.md')));
    expect(state().filePath).toBe('/d/a b.md');
    expect(host().standIn.calls.some((c) => c.cmd === 'take_opened_file')).toBe(false);
  });

  it('an "open-file" request opens its path and leaves the kept files to the windows that start later', async () => {
    keepPaths();
    stops.push(await startFileIntake(new URLSearchParams()));
    host().put('/d/later.md', 'later');
    host().standIn.emit('open-file', '/d/later.md');
    await vi.waitFor(() => expect(state().filePath).toBe('/d/later.md'));
    expect(host().standIn.calls.filter((c) => c.cmd === 'take_opened_file')).toHaveLength(1);
  });

  it.each([
    ['single', '/d/a.md', [null], []],
    ['tab', '/d/a.md', ['/d/a.md', '/d/b.md'], []],
    ['window', '/d/a.md', [null], ['index.html?seed=1&open=%2Fd%2Fb.md']],
  ] as const)('in window mode "%s" every kept file is opened once: %s shown, tabs %j, new windows %j', async (mode, shown, tabs, urls) => {
    state().setWindowMode(mode);
    host().put('/d/a.md', 'a');
    host().put('/d/b.md', 'b');
    // Two launches before the window listened, the second of them repeated.
    keepPaths('/d/a.md', '/d/b.md', '/d/a.md');
    answerFileFind(host().standIn, windows, { 'win-0': false });
    stops.push(await startFileIntake(new URLSearchParams()));
    expect(state().filePath).toBe(shown);
    expect(state().tabs.map((tab) => tab.filePath)).toEqual(tabs);
    expect(windows.created.map((w) => w.options.url)).toEqual(urls);
    expect(host().standIn.calls.filter((c) => c.cmd === 'take_opened_file')).toHaveLength(4);
  });

  it.each([
    ['single', '/d/later b.md', []],
    ['tab', '/d/later b.md', []],
    ['window', null, ['index.html?seed=1&open=%2Fd%2Flater+b.md']],
  ] as const)('in window mode "%s" an "open-file" request opens %j here, new windows %j', async (mode, shown, urls) => {
    state().setWindowMode(mode);
    keepPaths();
    answerFileFind(host().standIn, windows, { 'win-0': false });
    stops.push(await startFileIntake(new URLSearchParams()));
    host().put('/d/later b.md', 'later');
    host().standIn.emit('open-file', '/d/later b.md');
    if (urls.length > 0) await vi.waitFor(() => expect(windows.created).toHaveLength(1));
    else await vi.waitFor(() => expect(state().filePath).toBe(shown));
    expect(state().filePath).toBe(shown);
    expect(windows.created.map((w) => w.options.url)).toEqual(urls);
  });

  it.each(['single', 'tab', 'window'] as const)('in window mode "%s" an "open-file" request for a folder is named here and opens no window', async (mode) => {
    state().setWindowMode(mode);
    keepPaths();
    failReading('/d/notes', 'Is a directory (os error 21)');
    answerFileFind(host().standIn, windows, { 'win-0': false });
    stops.push(await startFileIntake(new URLSearchParams()));
    host().standIn.emit('open-file', '/d/notes');
    await vi.waitFor(() => expect(host().messages).toEqual([expect.objectContaining(folderWarning)]));
    expect(windows.created).toEqual([]);
    expect(state()).toMatchObject({ filePath: null, revision: 0 });
  });

  it.each([
    ['the "open" query, without asking', 'open=%2Fd%2Fa.md', null, '/d/a.md'],
    ['the kept file, unless another window shows it', '', true, null],
    ['the kept file, when no other window shows it', '', false, '/d/a.md'],
  ] as const)('in window mode "window" this window opens %s', async (_, query, elsewhere, opened) => {
    state().setWindowMode('window');
    host().put('/d/a.md', 'a');
    keepPaths('/d/a.md');
    if (elsewhere !== null) answerFileFind(host().standIn, windows, { 'win-0': elsewhere });
    stops.push(await startFileIntake(new URLSearchParams(query)));
    expect(state().filePath).toBe(opened);
    expect(windows.emitted.length).toBe(elsewhere === null ? 0 : 1);
  });

  it('a file that cannot be read leaves the first document and the window listening', async () => {
    keepPaths('/d/missing.md');
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    stops.push(await startFileIntake(new URLSearchParams()));
    expect(state()).toMatchObject({ filePath: null, revision: 0 });
    host().put('/d/ok.md', 'ok');
    host().standIn.emit('open-file', '/d/ok.md');
    await vi.waitFor(() => expect(state().filePath).toBe('/d/ok.md'));
  });
});

describe('drops', () => {
  it('show the hint only for Markdown and open the first Markdown file of a drop', async () => {
    const hints: boolean[] = [];
    stops.push(await listenFileDrops((on) => hints.push(on)));
    host().put('/d/b.md', 'b');
    host().standIn.emit('drag-enter', { paths: ['/d/p.png'] });
    host().standIn.emit('drag-leave', {});
    host().standIn.emit('drag-enter', { paths: ['/d/p.png', '/d/b.md', '/d/c.md'] });
    host().standIn.emit('drag-over', { paths: [] });
    host().standIn.emit('drag-drop', { paths: ['/d/p.png', '/d/b.md', '/d/c.md'] });
    expect(hints).toEqual([false, false, true, false]);
    await vi.waitFor(() => expect(state().filePath).toBe('/d/b.md'));
  });

  it('a drop without a Markdown file opens nothing', async () => {
    stops.push(await listenFileDrops(() => {}));
    host().standIn.emit('drag-drop', { paths: ['/d/p.png'] });
    await new Promise((r) => setTimeout(r, 10));
    expect(host().standIn.calls.filter((c) => c.cmd === 'plugin:fs|read_file')).toEqual([]);
  });
});

describe('__quilloraOpenUri', () => {
  it('opens the path under the given name, ignores an empty path, and is removed again', async () => {
    vi.stubGlobal('window', {});
    const remove = installOpenUri();
    host().put('content://docs/42', '# Shopping');
    window.__quilloraOpenUri!('', 'x');
    window.__quilloraOpenUri!('content://docs/42', 'Shopping.md');
    await vi.waitFor(() => expect(state().filePath).toBe('content://docs/42'));
    const { displayName } = await import('../files');
    expect(displayName('content://docs/42')).toBe('Shopping.md');
    remove();
    expect(window.__quilloraOpenUri).toBeUndefined();
  });
});
