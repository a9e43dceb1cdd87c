import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMemoryHost } from '../files/testHost';
import { useFreshStore } from '../store/testStore';
import { newWindowUrl, openInNewWindow } from './newWindow';
import { answerFileFind, serveWindows, type WindowsHost } from './testWindows';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'window' }));
const host = useMemoryHost();
let windows: WindowsHost;
beforeEach(() => {
  windows = serveWindows(host().standIn);
});
afterEach(() => vi.restoreAllMocks());

const window0 = (url: string) => ({ label: 'win-0', options: { url, title: 'Quillora', width: 1100, height: 750, center: true } });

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

  it('a window that cannot be created leaves a message on the console only', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    windows.failCreate = 'label in use';
    await expect(openInNewWindow('/d/a.md')).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledWith('failed to open window', 'label in use');
    expect(host().messages).toEqual([]);
  });
});
