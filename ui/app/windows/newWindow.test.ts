import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMemoryHost } from '../files/testHost';
import { serveLinks } from '../files/testLinks';
import { fileFindWaitMs } from './fileFind';
import { useFreshStore } from '../store/testStore';
import { maxLabelAttempts, newWindowUrl, openInNewWindow } from './newWindow';
import { answerFileFind, serveWindows, type WindowsHost } from './testWindows';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'window' }));
const host = useMemoryHost();
let windows: WindowsHost;
beforeEach(() => {
  windows = serveWindows(host().standIn);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const window0 = (url: string, transparent = false) => ({
  label: 'win-0',
  options: { url, title: 'Quillora', width: 1100, height: 750, center: true, transparent },
});

describe('newWindowUrl', () => {
  it.each([
    [undefined, 'index.html?seed=1'],
    ['', 'index.html?seed=1'],
    ['/home/u/my notes.md', 'index.html?seed=1&open=%2Fhome%2Fu%2Fmy+notes.md'],
    ['C:\\Docs\\a&b=c #1.md', 'index.html?seed=1&open=C%3A%5CDocs%5Ca%26b%3Dc+%231.md'],
  ])('%j → %s', (path, url) => {
    expect(newWindowUrl(path)).toBe(url);
    expect(new URLSearchParams(url.split('?')[1]).get('open')).toBe(path || null);
  });
});

describe('openInNewWindow', () => {
  it.each([
    ['without a path', undefined, 'index.html?seed=1'],
    ['with an empty path', '', 'index.html?seed=1'],
    ['with a file no window shows', '/d/a b.md', 'index.html?seed=1&open=%2Fd%2Fa+b.md'],
  ])('%s creates the next window, centred, with the page and its query', async (_, path, url) => {
    windows.windows = ['main', 'win-1'];
    answerFileFind(host().standIn, windows, { 'win-1': false });
    await openInNewWindow(path);
    expect(windows.created).toEqual([window0(url)]);
    expect(windows.emitted.map((e) => e.event)).toEqual(path ? ['quillora://file-find'] : []);
  });

  it('brings the window that shows the file to the front instead', async () => {
    windows.windows = ['main', 'win-0', 'win-1'];
    answerFileFind(host().standIn, windows, { 'win-0': false, 'win-1': true });
    await openInNewWindow('/d/a.md');
    expect(windows.created).toEqual([]);
  });

  it('when this window shows the file, focuses it and creates none', async () => {
    state().loadFile('/d/a.md', 'a');
    await openInNewWindow('/d/a.md');
    expect(windows.created).toEqual([]);
    expect(windows.focusCalls).toEqual(['set_focus']);
  });

  it.each([
    ['blur', true],
    ['', false],
  ])('with the stored material %j the window is see-through: %s', async (material, transparent) => {
    host().standIn.invoke = ((invoke) => (cmd, args) =>
      cmd === 'get_window_material' ? Promise.resolve({ ok: true, value: material }) : invoke(cmd, args))(host().standIn.invoke);
    await openInNewWindow();
    expect(windows.created).toEqual([window0('index.html?seed=1', transparent)]);
  });

  it('two requests at once give two windows with the next two labels, created one after the other', async () => {
    await Promise.all([openInNewWindow(), openInNewWindow('/d/b.md')]);
    expect(windows.created.map((w) => [w.label, w.options.url])).toEqual([
      ['win-0', 'index.html?seed=1'],
      ['win-1', 'index.html?seed=1&open=%2Fd%2Fb.md'],
    ]);
    // One at a time: the second picks its label after the first exists, so no create is refused.
    expect(host().standIn.calls.filter((c) => c.cmd === 'plugin:webview|create_webview_window')).toHaveLength(2);
  });

  it.each([
    ['one path', '/docs/r.md', '/docs/r.md'],
    ['a path and another through a link', '/docs/r.md', '/linkdir/r.md'],
  ])('two requests at once for one file, by %s, give one window, brought to the front for the second', async (_, first, second) => {
    vi.useFakeTimers();
    serveLinks(host(), { '/linkdir': '/docs' });
    host().put('/docs/r.md', 'r');
    // The created window's page never replies within the test: it is still loading.
    const both = Promise.all([openInNewWindow(first), openInNewWindow(second)]);
    await vi.advanceTimersByTimeAsync(fileFindWaitMs);
    await both;
    vi.useRealTimers();
    expect(windows.created.map((w) => w.options.url)).toEqual([newWindowUrl(first)]);
    expect(host().standIn.calls.filter((c) => c.cmd === 'plugin:window|set_focus').map((c) => c.args.label)).toEqual(['win-0']);
  });

  it('a later request for the file gets a window again once the window made for it shows another file', async () => {
    await openInNewWindow('/d/r.md');
    answerFileFind(host().standIn, windows, { 'win-0': false });
    await openInNewWindow('/d/r.md');
    expect(windows.created.map((w) => w.label)).toEqual(['win-0', 'win-1']);
  });

  it('a label another window takes meanwhile moves on to the next free one', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const others = ['win-0', 'win-1'];
    windows.beforeCreate = (label) => {
      if (others[0] === label) windows.windows!.push(others.shift()!);
    };
    await openInNewWindow('/d/b.md');
    expect(windows.created.map((w) => w.label)).toEqual(['win-2']);
    expect(error).not.toHaveBeenCalled();
  });

  it(`gives up after ${maxLabelAttempts} taken labels, with a message on the console`, async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    windows.beforeCreate = (label) => windows.windows!.push(label);
    await openInNewWindow();
    expect(windows.created).toEqual([]);
    expect(host().standIn.calls.filter((c) => c.cmd === 'plugin:webview|create_webview_window')).toHaveLength(maxLabelAttempts);
    expect(error).toHaveBeenCalledTimes(1);
    expect(error).toHaveBeenCalledWith('failed to open window', `a window labelled win-${maxLabelAttempts - 1} already exists`);
  });

  it('a window that cannot be created for another reason is not tried again and leaves a message on the console only', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    windows.failCreate = 'no display';
    await expect(openInNewWindow('/d/a.md')).resolves.toBeUndefined();
    expect(host().standIn.calls.filter((c) => c.cmd === 'plugin:webview|create_webview_window')).toHaveLength(1);
    expect(error).toHaveBeenCalledWith('failed to open window', 'no display');
    expect(host().messages).toEqual([]);
  });
});
